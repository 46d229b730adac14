#pragma once

#include "core/io/FileProblem.h"

// How a save of the settings ended.
struct SaveResult {
    enum class Outcome {
        Saved,
        Refused,       // by the system: `problem` says why
        NotAnswered,   // the shared folder did not answer in time, and the save was never made
        MayHaveLanded, // it did not answer while it was already replacing the file
    };
    Outcome outcome = Outcome::Saved;
    FileProblem problem = FileProblem::None;
};
