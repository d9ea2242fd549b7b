#include "main/radio/map/maplayers.h"

#include <gtest/gtest.h>
