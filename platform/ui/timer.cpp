// Timer: a new interval restarts the application timer.
#include "platform/ui/timer.h"

#include "platform/ui/application.h"

namespace ui {

Timer::~Timer() {
  if (id_ && running_) running_->stopTimer(id_);
}

void Timer::setInterval(int milliseconds) {
  if (id_ && running_) running_->stopTimer(id_);
  id_ = 0;
  interval_ = milliseconds > 0 ? milliseconds : 0;
  running_ = &app();
  if (interval_ > 0)
    id_ = running_->startTimer(static_cast<std::uint32_t>(interval_), [this] {
      if (onTimer) onTimer();
    });
}

}  // namespace ui
