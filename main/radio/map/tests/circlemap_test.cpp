#include "main/radio/map/circlemap.h"

#include <gtest/gtest.h>
