// Where the readers of the streamed languages hand their records, in the
// order of their offsets.
#pragma once
#include "explain/explain_record.h"

struct record_sink {
    virtual ~record_sink() = default;
    virtual void put(explain_record&& record) = 0;
};
