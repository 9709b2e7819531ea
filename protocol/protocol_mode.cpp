#include "protocol/protocol_mode.h"

#include "core/app_record.h"

Protocol ProtocolOfPort() { return App().options.Port > 8000 ? Protocol::Ycht : Protocol::Ymsg; }
