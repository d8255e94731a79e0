// The shared test helpers (support/files_and_log.hpp) under the name the extras tests include.
#pragma once

#include "support/files_and_log.hpp"
