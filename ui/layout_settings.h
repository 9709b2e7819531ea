#pragma once
// The layout keys of [Options] as the main window reads them at creation.
#include <cstdint>

// The pane order in force: [Options] LaySeq when it is a valid order; the
// default for any other stored value; when LaySeq is missing, the order the
// older LayNum selects. A value that was not stored as it is used (missing,
// or replaced) is written back as LaySeq. The result is kept in the record.
int32_t ResolveLaySeqSetting();

// [Options] InPtSize kept between 8 and 24 (10 when not set).
int InputPointSize(int32_t stored);
// [Options] LineSpace kept between 0 and 16.
int LineSpaceSetting(int32_t stored);
