// The native message box: shown without blocking, logged, and recorded for tests.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct MessageBoxShown {
    std::string text;
    std::string title;
};

// Returns at once; the scene goes on.
void showMessageBox(const std::string& text, const std::string& title);

// Every box shown since the last reset, oldest first.
const std::vector<MessageBoxShown>& shownMessageBoxes();

}  // namespace engine
