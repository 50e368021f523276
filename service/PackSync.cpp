#include "core/OrvelApp.h"

void OrvelApp::loadPacks()
{
}
