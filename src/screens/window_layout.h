#pragma once
// The program's windows, defined once at start-up, and the blank screen every
// screen starts from. Windows 1 to 13 are the screens'; 14 to 18 are the
// pop-ups of a load or a save that meets another program's work (a change
// made meanwhile, a redo copy kept aside, a lock held: the question, the line
// while it is waited for, and the question before typed items are dropped),
// which put back what they covered.

#include <cstdint>

#include "screens/app.h"

namespace basket {

enum WindowNumber : std::uint8_t {
  WinBanner = 1,
  WinMainMenu = 2,
  WinInputFilename = 3,
  WinNewFile = 4,
  WinShoppingEntry = 5,
  WinQuestionable = 6,
  WinViewerSelection = 7,
  WinViewAgain = 8,
  WinItemAddition = 9,
  WinItemCorrection = 10,
  WinEditingMenu = 11,
  WinItemChange = 12,
  WinItemDeletion = 13,
  WinStoreChanged = 14,
  WinRedoCopyKept = 15,
  WinStoreInUse = 16,
  WinWaitingLine = 17,
  WinNotSaved = 18,
};

void DefineWindows(App& app);
// Selects window 0 and clears the whole screen in its colours.
void ResetScreen(App& app);

}  // namespace basket
