#pragma once
// The program's own graph over a memory display, built by the program's
// build function with a test surface (recorded sounds, scripted questions):
// tests feed its chat client events and read the display, the lists, the
// posts and the settings file. Every test starts from a graph of its own, so
// nothing one test leaves in the program's chat session reaches the next.
#include <memory>
#include <string>
#include <vector>

#include "core/display_styles.h"
#include "protocol/category_table.h"
#include "protocol/chat_session.h"
#include "session/program_graph.h"
#include "tests/support/app_fixture.h"
#include "tests/support/memory_display.h"
#include "tests/support/test_recorder.h"
#include "tests/support/test_surface.h"

class SessionTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    styles_ = *CurrentStyles();
    Rebuild();
  }
  void TearDown() override {
    graph_.reset();
    SetCurrentStyles(styles_);
    AppTest::TearDown();
  }

  // A new graph over the settings file as it is now (as a new main window).
  void Rebuild() {
    graph_.reset();
    graph_ = ProgramGraph::Build(surface_.For(display_.Window()));
  }
  ProgramGraph& graph() { return *graph_; }
  ChatClient& client() { return graph_->client; }
  ChatRoomModel& model() { return graph_->model; }

  // Hides or shows a style as the style dialog does.
  static void ShowStyle(LineStyle style, bool shown) {
    StyleScheme styles = *CurrentStyles();
    styles.show[static_cast<int>(style)] = shown ? 1 : 0;
    SetCurrentStyles(styles);
  }

  // The origin of an event of `category` with a payload of `length` bytes.
  static EventOrigin From(CategoryIndex category, size_t length = 40) { return EventOrigin{Category(category), length}; }

  TestRecorder recorder_;
  MemoryDisplay display_;
  TestSurface surface_;

 private:
  StyleScheme styles_;
  std::shared_ptr<ProgramGraph> graph_;
};
