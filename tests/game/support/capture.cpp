/*
 * Records the messages sent to the host through a sink installed for the object's lifetime, and
 * makes temporary folders that are deleted with their object. The sink parses each message and
 * stores it under a mutex, and the readers get copies.
 */
#include "game/support/capture.h"

#include "platform/host_channel.h"

#include <json/reader.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace testsupport {

HostMessageCapture::HostMessageCapture()
{
    platform::setHostMessageSink([this](const std::string& text) {
        HostMessage message;
        message.text = text;
        Json::Value root;
        Json::CharReaderBuilder builder;
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        // Text that is not a JSON object is still recorded, with its name left null, so messages()
        // shows it and named() passes over it.
        if (reader->parse(text.data(), text.data() + text.size(), &root, &errors) && root.isObject()) {
            message.name = root["calling_method_name"];
            message.hasParams = root.isMember("calling_method_params");
            message.params = root["calling_method_params"];
        }
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.push_back(std::move(message));
    });
}

HostMessageCapture::~HostMessageCapture()
{
    // The sink holds a pointer to this object, so it has to be taken out before the object is
    // gone.
    platform::setHostMessageSink({});
}

std::vector<HostMessage> HostMessageCapture::messages() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
}

std::vector<HostMessage> HostMessageCapture::named(const std::string& name) const
{
    std::vector<HostMessage> found;
    // messages() takes the lock itself; holding it here as well would deadlock, as the mutex is
    // not recursive.
    for (const HostMessage& message : messages()) {
        if (message.name.isString() && message.name.asString() == name) {
            found.push_back(message);
        }
    }
    return found;
}

void HostMessageCapture::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.clear();
}

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "game-test-XXXXXX").string();
    // mkdtemp fills in the X's in place. On failure path_ stays empty and the destructor removes
    // nothing.
    if (mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern + "/";
    }
}

TempFolder::~TempFolder()
{
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

}  // namespace testsupport
