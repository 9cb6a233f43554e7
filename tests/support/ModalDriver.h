#pragma once

#include <QWidget>

#include <functional>

namespace bazarnova::test {

// Acts on the next modal window once it is up and active (inside its own event loop),
// so that a test can drive a real modal box without a timer of its own.
void whenModalShown(std::function<void(QWidget *modal)> action);

} // namespace bazarnova::test
