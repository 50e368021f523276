#include "core/OrvelApp.h"

void OrvelApp::sendTelemetry()
{
}
