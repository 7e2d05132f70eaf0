/*
 * Creates the instance on the first call and returns it thereafter.
 */
#include "game/app/GameManager.h"

GameManager* GameManager::m_mySingleton = nullptr;

GameManager* GameManager::sharedGameManager() {
    if (m_mySingleton == nullptr) m_mySingleton = new GameManager();
    return m_mySingleton;
}
