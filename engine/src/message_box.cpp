/*
 * Logs a requested message box and appends it to a process-wide list that callers can read back.
 */
#include "engine/message_box.h"

#include "engine/engine_hooks.h"
#include "engine/log.h"

namespace engine {

namespace {

std::vector<MessageBoxShown>& shown()
{
    static std::vector<MessageBoxShown>* boxes = [] {
        auto* created = new std::vector<MessageBoxShown>();
        // The hook empties the vector in place, so references from shownMessageBoxes() still refer
        // to the same object.
        registerResetHook([created] { created->clear(); });
        return created;
    }();
    return *boxes;
}

}  // namespace

void showMessageBox(const std::string& text, const std::string& title)
{
    log("message box \"%s\": %s", title.c_str(), text.c_str());
    shown().push_back({text, title});
}

const std::vector<MessageBoxShown>& shownMessageBoxes()
{
    return shown();
}

}  // namespace engine
