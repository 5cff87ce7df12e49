#include "LobbyGrevo.h"

#include "LoadingCFG.h"

engine::Scene* LobbyGrevo::scene()
{
    return LoadingCFG::scene();
}
