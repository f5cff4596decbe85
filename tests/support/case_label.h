#pragma once
// Names each case of a test table after its `label` field.

#include <gtest/gtest.h>

#include <string>

namespace basket::testing {

struct CaseLabel {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& each) const {
    return each.param.label;
  }
};

}  // namespace basket::testing
