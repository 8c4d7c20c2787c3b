// A fresh POSIX machine in a scratch folder, removed after each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/sys/posix/posix_machine.h"
#include "tests/support/scratch_machine.h"

namespace plat::posix {

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override { scratch_ = std::make_unique<testsupport::ScratchMachine>(); }
  void TearDown() override { scratch_.reset(); }
  // Starts again with a fresh machine built from this layout.
  void reset(MachineLayout layout = MachineLayout::typical()) { scratch_->reset(std::move(layout)); }
  // The same root opened again, as a later program run would see it.
  void reopen() { scratch_->reopen(); }
  PosixMachine& machine() { return scratch_->machine(); }
  std::string root() const { return scratch_->root(); }
  const std::string& temp() const { return scratch_->folder(); }

 private:
  std::unique_ptr<testsupport::ScratchMachine> scratch_;
};

}  // namespace plat::posix
