/*
 * Draws the base map from the shipped MAPPER.PNT and saves it at 880 by 880 for viewing, without
 * comparing it to anything.
 */
#include "data/mapperfile.h"
#include "main/radio/map/maplayers.h"
#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>
using namespace velorin::radio::map;
TEST(Dbg, P){ auto g=MapGeometry::ForScale(100,40,-75);
 QFile f(VELORIN_SHIPPED_MAPS "/MAPPER.PNT"); f.open(QIODevice::ReadOnly);
 auto c = velorin::data::DecodeMapperFile(f.readAll());
 QImage img = DrawBaseMap(g, c.points, {});
 img.scaled(880,880).save("/tmp/w46base.png"); }
