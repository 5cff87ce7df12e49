// JRDialog: the special offer, a modal dialog showing one numbered offer's picture and a pulsing buy-now
// button that asks the host to bill the offer.
#pragma once

#include "ModalDialog.h"

#include <string>

namespace engine {
class Ref;
}  // namespace engine

class JRDialog : public ModalDialog {
public:
    // Null, with a log line, when the offer cannot be shown (see isOfferAvailable).
    static JRDialog* create(int offer);
    // True when the player data credits the offer's item and the offer's picture is among the resources:
    // an offer without either would sell nothing or show nothing.
    static bool isOfferAvailable(int offer);
    // The store item of an offer: the package id, ".jr00" and the offer number.
    static std::string itemIdOf(int offer);

    bool init() override;

    void menuBuy(engine::Ref* sender);
    void menuClose(engine::Ref* sender);

private:
    static std::string pictureOf(int offer);

    int offer = 0;
};
