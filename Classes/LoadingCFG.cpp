#include "LoadingCFG.h"

#include "DataCenter.h"
#include "LoadingFactory.h"
#include "PackageId.h"
#include "SceneShape.h"
#include "ServerUrls.h"
#include "Util.h"

#include "engine/director.h"
#include "engine/log.h"
#include "engine/message_box.h"
#include "engine/settings_store.h"
#include "engine/sprite.h"

#include <new>

namespace {

constexpr int kLobbyPreloader = 2;

}  // namespace

engine::Scene* LoadingCFG::scene()
{
    return sceneOf<LoadingCFG>();
}

LoadingCFG* LoadingCFG::create()
{
    return engine::createWithInit<LoadingCFG>();
}

bool LoadingCFG::init()
{
    if (!Layer::init()) {
        return false;
    }
    setKeyboardEnabled(true);
    engine::Sprite* picture = Util::create("qv/gfx/img_loading_bg.png", false);
    picture->setPosition(474.5f, 380.5f);
    addChild(picture);

    const std::string uid = engine::SettingsStore::getInstance()->getStringForKey("uuid", "");
    const std::string queryUrl = serverurls::configBaseUrl() + kPackageId;
    lost = engine::Retained<CCLost>::adopt(new (std::nothrow) CCLost(queryUrl, uid));
    if (!lost) {
        return false;
    }
    lost->setDelegate(this);
    lost->query();
    return true;
}

void LoadingCFG::onKeyReleased(engine::KeyCode keyCode, engine::Event*)
{
    engine::log(">>onKeyReleased:%d", static_cast<int>(keyCode));
    if (keyCode == engine::KeyCode::BACK) {
        engine::Director::getInstance()->end();
    }
}

void LoadingCFG::onLostSuccess(UserInfo record)
{
    const std::string text = "Coins:" + Util::int2Str(record.chips) + "\n" + "Boosters:" + Util::int2Str(record.gems) +
                             "\n" + "Exp:" + Util::int2Str(record.xp) + "\n";
    DataCenter* center = DataCenter::sharedCenter();
    center->addGems(record.gems);
    center->addChips(record.chips);
    center->addXp(record.xp);
    engine::showMessageBox(text, "Missing Coins added!");
    _go(0.0f);
}

void LoadingCFG::onLostFail(std::string)
{
    _go(0.0f);
}

void LoadingCFG::_go(float)
{
    lost.releaseThroughPool();
    engine::Director::getInstance()->replaceScene(LoadingFactory::create(kLobbyPreloader));
}
