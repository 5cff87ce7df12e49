/*
 * Hands out Game1's scene; no LobbyGrevo layer is made here.
 */
#include "LobbyGrevo.h"

#include "Game1.h"

engine::Scene* LobbyGrevo::scene()
{
    return Game1::scene();
}
