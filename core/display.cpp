#include "core/display.h"

#include <map>
#include <mutex>

namespace {
std::mutex g_displaysLock;
std::map<platform::Window, Display*> g_displays;
}  // namespace

void AttachDisplay(platform::Window window, Display* display) {
  std::lock_guard<std::mutex> lock(g_displaysLock);
  if (display)
    g_displays[window] = display;
  else
    g_displays.erase(window);
}

Display* FindDisplay(platform::Window window) {
  std::lock_guard<std::mutex> lock(g_displaysLock);
  auto it = g_displays.find(window);
  return it == g_displays.end() ? nullptr : it->second;
}

// The scheme-0 look of each style until the display's own styles are loaded.
CharFormat StyleFormat(LineStyle style) {
  struct Row {
    const char* face;
    int size;
    uint32_t colour;
    bool bold, italic, underline;
  };
  static const Row kRows[kLineStyleCount] = {
      {"Terminal", 8, 0x2010C0, false, false, false},     // Name
      {"Arial", 10, 0x000000, false, false, false},       // Speak
      {"Arial", 10, 0x000000, false, false, false},       // Self
      {"Wingdings", 15, 0xFFA0A0, false, false, false},   // Tattoo
      {"Arial", 10, 0xC00000, false, false, false},       // Chat
      {"Arial", 10, 0xC00000, false, false, false},       // BudTxt
      {"Courier New", 10, 0xFF0000, false, false, false}, // Thought
      {"Courier New", 10, 0xFF0000, false, true, false},  // Emote
      {"Wingdings", 15, 0xC00000, false, false, false},   // Smiley
      {"Arial", 9, 0xFF0000, false, false, true},         // Links
      {"Courier New", 12, 0xFF00FF, true, false, false},  // Private
      {"Courier New", 10, 0xFF00FF, true, true, false},   // Invite
      {"Courier New", 10, 0x008000, false, false, false}, // BudMov
      {"Courier New", 10, 0x008000, false, false, false}, // Buddy
      {"Courier New", 10, 0x808080, false, false, false}, // Away
      {"Courier New", 10, 0x808000, false, false, false}, // Arrive
      {"Courier New", 10, 0x808000, false, false, false}, // Depart
      {"Courier New", 10, 0x008080, false, false, false}, // Advert
      {"Courier New", 10, 0x008080, false, false, false}, // Filter
      {"Courier New", 10, 0x008080, false, false, false}, // Ignore
      {"Courier New", 10, 0x808080, false, false, false}, // Gossip
      {"Arial", 10, 0x0000FF, true, false, false},        // Error
      {"Arial", 10, 0x000000, true, false, false},        // Text
      {"Courier New", 10, 0x808080, false, false, false}, // Ymail
      {"Courier New", 10, 0x000000, false, false, false}, // Yahoo
      {"Courier New", 10, 0x808080, false, false, false}, // Unknown
      {"Courier", 8, 0x000000, false, false, false},      // Debug
  };
  const Row& row = kRows[static_cast<int>(style)];
  CharFormat format;
  std::string_view face = row.face;
  face.copy(format.face, sizeof format.face - 1);
  format.face[face.size()] = 0;
  format.pointSize = row.size;
  format.colour = row.colour;
  format.bold = row.bold;
  format.italic = row.italic;
  format.underline = row.underline;
  format.charset = (style == LineStyle::Tattoo || style == LineStyle::Smiley) ? 2 : 0;
  return format;
}

void ChatPrint(platform::Window window, LineStyle style, std::string_view text) {
  Display* display = FindDisplay(window);
  if (!display) return;
  display->SetFormat(StyleFormat(style));
  display->InsertText(text);
}
