#pragma once

// The connection helpers live in main/core, shared with the utilities.
#include "main/core/dbconnection.h"
