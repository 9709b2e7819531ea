#pragma once
// The three kinds of room line (the main window's "SPEAK", "THINK" and
// "EMOTE" buttons), and where each kind shows on the wire and in the display.
#include <cstdint>

#include "protocol/category_table.h"

enum class LineKind { Speak, Think, Emote };

// The YMSG text mode (TextMode field) a line of `kind` is sent with: "1"
// room text, "3" a thought, "2" an emote.
const char* YmsgTextMode(LineKind kind);
// The YCHT type a line of `kind` arrives as (Text, Thought, Emote): the
// type of the local echo of one's own line.
uint32_t YchtTypeOf(LineKind kind);
// The display category of a line of `kind`, and the kind of a category's
// room line (Speak for any category but the thought and emote ones).
CategoryIndex CategoryOf(LineKind kind);
LineKind KindOfCategory(int category);
// The label of the request that sends a line of `kind`, as error reports
// name it: "send your text", "send your thoughts", "express your emotion".
const char* RequestLabelOf(LineKind kind);
