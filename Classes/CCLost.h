// CCLost: the one request for the remote configuration. It copies the configuration's settings, looks up
// this player's compensation record once per configuration version, and tells its observer the outcome.
#pragma once

#include "LostObserver.h"

#include "engine/ref.h"

#include <memory>
#include <string>

namespace engine {
class HttpClient;
struct HttpResponse;
}  // namespace engine

class CCLost : public engine::Ref {
public:
    CCLost(std::string url, std::string playerId);
    ~CCLost() override;

    // Not owned.
    void setDelegate(LostObserver* observer) { delegate = observer; }
    // Sends the request; its answer arrives on the main loop while this object lives.
    void query();
    // The answer: a failure is reported at once, a body is read by parser.
    void onReqComplete(engine::HttpClient* client, engine::HttpResponse* answer);
    // Reads the body and reports exactly once. The observer may let go of this object from inside the
    // report, so nothing here touches it afterwards.
    void parser();

    const std::string& getQueryUrl() const { return queryUrl; }
    const std::string& getUid() const { return uid; }

private:
    void reportFail();

    LostObserver* delegate = nullptr;
    std::string queryUrl;
    std::string uid;
    std::string response;
    // Shared with the request in flight and cleared here at destruction, so a late answer reaches no one.
    std::shared_ptr<CCLost*> self;
};
