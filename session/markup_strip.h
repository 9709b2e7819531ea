#pragma once
// StripMarkup over a buffer, for conversions that must know where a position
// of the text went while markup before it was removed.
#include <cstddef>

#include "session/markup_buffer.h"

// Removes the markup of `which` (MarkupSet) as StripMarkup does. When `anchor`
// is given it is an offset into the text and follows the removals: bytes
// removed before it move it left, and a removal that covers it moves it to
// where that removal was.
void StripMarkupIn(MarkupBuffer& text, unsigned which, size_t* anchor = nullptr);
