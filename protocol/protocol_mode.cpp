#include "protocol/protocol_mode.h"

#include "core/app_record.h"

bool IsYchtMode() { return App().options.Port > 8000; }

Protocol CurrentProtocol() { return IsYchtMode() ? Protocol::Ycht : Protocol::Ymsg; }
