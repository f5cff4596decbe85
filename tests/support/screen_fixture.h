#pragma once
// The whole program on the headless back end, its windows defined, with a
// fresh folder for the stores' data files and the real file system, which a
// test can make fail: screens can be called directly and the files they leave
// read back.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "program/program.h"
#include "screens/window_layout.h"
#include "support/faulty_file_system.h"
#include "support/headless_backend.h"
#include "support/screen_text.h"
#include "support/temp_directory.h"

namespace basket::testing {

class ScreenFixture : public ::testing::Test {
 protected:
  ScreenFixture() {
    program.windows.InitWindows();
    DefineWindows(program.app);
  }

  void PutStore(std::string_view fileName, std::string_view bytes) const { WriteBytes(folder / fileName, bytes); }
  [[nodiscard]] std::string StoreBytes(std::string_view fileName) const { return ReadBytes(folder / fileName); }

  // What the screen showed when the program waited for its n-th key (from 0).
  [[nodiscard]] const ScreenMemory& ShownAt(std::size_t wait) const { return keys.Frames().at(wait).screen; }
  [[nodiscard]] const CursorState& CursorAt(std::size_t wait) const { return keys.Frames().at(wait).cursor; }
  [[nodiscard]] const ScreenMemory& LastShown() const { return keys.Frames().back().screen; }

  // The first wait, from wait `from` on, at which a row of the screen held the
  // text (CP437 bytes): a test picks the moment it checks by what the screen
  // shows, not by counting the keys before it. Throws when no wait showed it,
  // which ends the test with the text it missed.
  [[nodiscard]] std::size_t WaitShowing(std::string_view text, std::size_t from = 0) const {
    const std::vector<HeadlessBackend::Frame>& frames = keys.Frames();
    for (std::size_t wait = from; wait < frames.size(); ++wait) {
      if (Shows(frames[wait].screen, text)) return wait;
    }
    throw std::runtime_error("no screen from wait " + std::to_string(from) + " on showed \"" + std::string(text) +
                             "\"");
  }
  [[nodiscard]] const ScreenMemory& FirstShowing(std::string_view text, std::size_t from = 0) const {
    return ShownAt(WaitShowing(text, from));
  }

  TempDirectory folder;
  HeadlessBackend keys;
  FaultyFileSystem files;
  Program program{keys, folder.Path(), files};
  App& app = program.app;
};

}  // namespace basket::testing
