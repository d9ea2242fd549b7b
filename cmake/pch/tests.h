// Precompiled into every test program: the library set, GoogleTest and the
// parts of QtTest every test program may use (all of them link Qt Widgets;
// <QTest> itself stays out, it tests QT_NETWORK_LIB).
#pragma once

#include "cmake/pch/code.h"

#include <QtTest/QSignalSpy>
#include <QtTest/qtestcase.h>
#include <QtTest/qtestevent.h>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <gtest/gtest.h>

// Readable Qt values in the failure messages of every test.
#include "testsupport/qtprinters.h"
