#pragma once
// The lines written when the user enters a room: between two lines of 32
// underscores, "You are now in " and the room (with its category's name from
// the category cache), the title, and the voice and webcam lines; a silent
// re-entry writes only the voice and webcam lines, in both forms.
#include <string>
#include <string_view>

#include "core/display.h"

struct RoomBanner {
  std::string room;
  std::string title;
  std::string categoryName;  // "" when the cache does not know the category
  bool voice = false;        // voice data came with the entry
  bool webcam = false;       // the webcam value is present and not "0"
  bool silent = false;       // a re-entry (a non-zero entry mode)
  bool showNowIn = true;     // the "You are now in " display option
  bool showTitle = true;     // the room-title display option
};

// The banner as one whole display line (several lines of text, in the Text
// style, the voice and webcam texts in bold).
ChatLine RoomBannerLine(const RoomBanner& banner);

// The name of the category `id` in the category cache ([Cats] "0", "1", ...,
// each value the indented name, a comma and the identifier), without its
// indentation; "" when the cache does not know it.
std::string CachedCategoryName(std::string_view id);
