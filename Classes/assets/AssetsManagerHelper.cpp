#include "assets/AssetsManager.h"

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/main_thread_queue.h"
#include "engine/scheduler.h"
#include "engine/settings_store.h"

namespace vornalt::extension2 {

namespace {

using Message = AssetsManager::_Message;

void freeMessage(Message* message)
{
    switch (message->kind) {
        case AssetsManager::MSG_PROGRESS: delete static_cast<AssetsManager::ProgressNote*>(message->payload); break;
        case AssetsManager::MSG_ERROR: delete static_cast<AssetsManager::ErrorNote*>(message->payload); break;
        default: break;  // the downloader itself, which the message does not own
    }
    delete message;
}

// Tells a main loop that waits for worker hand-overs (the headless loop does) that a message is ready. A
// frame runs its hand-over work after its updates, so the wake posts itself once more from there: it is
// still waiting at the end of any frame that leaves a message in the queue.
void wakeMainLoop()
{
    engine::MainThreadQueue::post([] { engine::MainThreadQueue::post([] {}); });
}

}  // namespace

AssetsManager::Helper::Helper()
{
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false);
}

AssetsManager::Helper::~Helper()
{
    engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    for (Message* message : queue) {
        freeMessage(message);
    }
}

void AssetsManager::Helper::sendMessage(_Message* message)
{
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        queue.push_back(message);
    }
    wakeMainLoop();
}

void AssetsManager::Helper::update(float)
{
    Message* message = nullptr;
    bool moreWaiting = false;
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        if (queue.empty()) {
            return;
        }
        message = queue.front();
        queue.pop_front();
        moreWaiting = !queue.empty();
    }
    if (moreWaiting) {
        wakeMainLoop();
    }

    // The delegate may destroy the downloader, and this helper with it: after its call only the message,
    // which belongs to this call, is touched.
    switch (message->kind) {
        case MSG_INSTALLED: handleUpdateSucceed(message); break;
        case MSG_DOWNLOADED: {
            const auto* manager = static_cast<AssetsManager*>(message->payload);
            engine::SettingsStore* store = engine::SettingsStore::getInstance();
            store->setStringForKey(manager->srvVersionKey, manager->serverVersion);
            store->flush();
            break;
        }
        case MSG_PROGRESS: {
            const auto* note = static_cast<ProgressNote*>(message->payload);
            if (note->manager->delegate != nullptr) {
                note->manager->delegate->onProgress(note->percent);
            }
            break;
        }
        case MSG_ERROR: {
            const auto* note = static_cast<ErrorNote*>(message->payload);
            if (note->manager->delegate != nullptr) {
                note->manager->delegate->onError(note->code);
            }
            break;
        }
        default: break;
    }
    freeMessage(message);
}

void AssetsManager::Helper::handleUpdateSucceed(_Message* message)
{
    auto* manager = static_cast<AssetsManager*>(message->payload);
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setStringForKey(manager->curVersionKey, manager->serverVersion);
    store->setStringForKey(manager->srvVersionKey, "");
    store->flush();

    manager->setSearchPath();

    const std::string packageFile = manager->packageFilePath();
    if (!engine::FileUtils::removeFile(packageFile)) {
        engine::log("can not remove downloaded zip file %s", packageFile.c_str());
    }
    if (manager->delegate != nullptr) {
        manager->delegate->onSuccess();
    }
}

}  // namespace vornalt::extension2
