#pragma once
// The cursor hidden for a while, as the questions answered by one key hide
// it, and then shown or hidden as it was before.

#include "screens/app.h"

namespace basket {

class HiddenCursor {
 public:
  explicit HiddenCursor(App& app);
  ~HiddenCursor();
  HiddenCursor(const HiddenCursor&) = delete;
  HiddenCursor& operator=(const HiddenCursor&) = delete;

 private:
  App& app_;
  bool wasVisible_;
};

}  // namespace basket
