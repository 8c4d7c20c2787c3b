// A fresh POSIX machine for each test, for what only it can play: faults, drives, special-folder
// layouts. Message boxes are recorded and answered OK.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "setup/support/globals.h"
#include "tests/support/message_boxes.h"
#include "tests/support/scratch_machine.h"

namespace setup::testing {

class PosixSupportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = std::make_unique<testsupport::ScratchMachine>();
    ResetGlobals(sys(), boxes_.handler());
  }
  void TearDown() override { scratch_.reset(); }

  plat::PosixMachine& machine() { return scratch_->machine(); }
  plat::Services& sys() { return scratch_->services(); }

  plat::RegValue regValue(plat::RegRoot root, const std::string& key, const std::string& name) {
    plat::RegValue value;
    if (sys().registry.readValue(root, key, name, value) != plat::err::kSuccess) return plat::RegValue{};
    return value;
  }

  testsupport::MessageBoxScript boxes_;

 private:
  std::unique_ptr<testsupport::ScratchMachine> scratch_;
};

}  // namespace setup::testing
