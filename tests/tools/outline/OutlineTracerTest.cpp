/*
 * Checks the outline tracer on drawings whose true boundary is known. A drawing is written as an
 * SVG file, loaded as an alpha mask and traced, and the resulting polygon is compared with the
 * mask's opaque pixels and, in the first test, with an exact polygon too. Drawing and exact
 * polygon come from the same numbers, one in canvas pixels and one in local units. The last test
 * tries the polygon predicates alone, because the tracing tests judge their results with them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "tests/support/ContentFixture.h"
#include "tools/outline/AlphaMask.h"
#include "tools/outline/OutlineTracer.h"
#include "tools/outline/PolygonChecks.h"

using Tools::Outline::AlphaMask;
using Tools::Outline::Point;
using Tools::Outline::TracedOutline;

namespace {

// A drawn shape and the same shape as an exact polygon in local world units.
struct Shape {
    std::string Name;
    std::string Svg;
    // The winding differs between shapes: the circle and the rectangle run counter-clockwise, the
    // radial shapes clockwise, so the sign of the area must not be relied on.
    std::vector<Point> Exact;
};

std::string SvgOf(int width, int height, const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) +
           " " + std::to_string(height) + "\">" + body + "</svg>";
}

// Canvas pixels (y down, 100 per unit) to local units (pivot in the middle, y up).
Point Local(double x, double y, int width, int height) {
    // In a 140 x 140 canvas the point (70, 10) becomes (0, 0.6): nothing sideways, 60 pixels above
    // the middle.
    return {(x - width / 2.0) / 100.0, (height / 2.0 - y) / 100.0};
}

std::string PolygonSvg(const std::vector<Point>& canvasPoints) {
    std::string points;
    for (const Point& p : canvasPoints) {
        points += std::to_string(p.x) + "," + std::to_string(p.y) + " ";
    }
    return "<polygon points=\"" + points + "\" fill=\"#3366CC\"/>";
}

// Star or gear: alternating outer and inner radii around the canvas centre.
Shape Radial(const std::string& name, int spikes, double outer, double inner) {
    const int size = 140;
    std::vector<Point> canvas;
    std::vector<Point> exact;
    for (int i = 0; i < spikes * 2; ++i) {
        // Five spikes give ten points, 36 degrees apart, starting with an outer one at the top and
        // going clockwise on the screen.
        double radius = i % 2 == 0 ? outer : inner;
        double angle = std::numbers::pi * i / spikes;
        Point p{size / 2.0 + radius * std::sin(angle), size / 2.0 - radius * std::cos(angle)};
        canvas.push_back(p);
        exact.push_back(Local(p.x, p.y, size, size));
    }
    return {name, SvgOf(size, size, PolygonSvg(canvas)), exact};
}

Shape Circle() {
    std::vector<Point> exact;
    // 720 corners bring the polygon's edges within about 0.000006 units of the true circle, far
    // below RasterSlack, so it can stand for the exact shape.
    for (int i = 0; i < 720; ++i) {
        double angle = 2 * std::numbers::pi * i / 720;
        exact.push_back({0.6 * std::cos(angle), 0.6 * std::sin(angle)});
    }
    return {"circle", SvgOf(140, 140, "<circle cx=\"70\" cy=\"70\" r=\"60\" fill=\"#E03131\"/>"),
            exact};
}

// Off the canvas centre, so that a wrong pivot or y direction shows.
Shape OffCentreRectangle() {
    // In local units the rectangle runs from (-0.9, -0.1) to (-0.1, 0.4); with y flipped it would
    // span -0.4 to 0.1 instead.
    return {
        "rectangle",
        SvgOf(200, 100, "<rect x=\"10\" y=\"10\" width=\"80\" height=\"50\" fill=\"#2F9E44\"/>"),
        {Local(10, 60, 200, 100), Local(90, 60, 200, 100), Local(90, 10, 200, 100),
         Local(10, 10, 200, 100)}};
}

double DistanceToSegment(Point p, Point a, Point b) {
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    // Projects p onto the line through a and b and clamps to the segment, so beyond an end the
    // distance is to that end point. The two ends must differ, as the squared length is the
    // divisor.
    double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

double DistanceToBoundary(const std::vector<Point>& polygon, Point p) {
    // Starts at infinity, so a polygon without points is infinitely far away; the modulo below
    // adds the closing edge from the last point to the first.
    double best = HUGE_VAL;
    for (size_t i = 0; i < polygon.size(); ++i) {
        best = std::min(best, DistanceToSegment(p, polygon[i], polygon[(i + 1) % polygon.size()]));
    }
    return best;
}

// Helps to turn a tolerated distance into a tolerated area: a strip of width w along the boundary
// covers about perimeter times w.
double Perimeter(const std::vector<Point>& polygon) {
    double sum = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        sum += std::hypot(b.x - a.x, b.y - a.y);
    }
    return sum;
}

std::vector<Point> ToPoints(const TracedOutline& outline) {
    std::vector<Point> points;
    for (const auto& p : outline.Points) {
        points.push_back({p.x, p.y});
    }
    return points;
}

// Whether a local point lies in an opaque pixel of the raster the outline was traced from.
bool OnOpaquePixel(const AlphaMask& mask, Point p) {
    double x = mask.Width * 0.5 + p.x * mask.PixelsPerUnit;
    double y = mask.Height * 0.5 - p.y * mask.PixelsPerUnit;
    // Rounds down before the cast, which alone would cut towards zero and take -0.3 for pixel 0
    // instead of -1.
    return mask.At(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

// Anti-aliased edge pixels are cut at half coverage, so the raster silhouette may stand this
// far (a quarter of a native pixel) beyond the exact shape.
constexpr double RasterSlack = 0.0025;
// The outline's promised fit: it lies inside, but no farther in than this.
constexpr double FitDistance = 0.02;

class OutlineTracerTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Log::SetEcho(false); }
    void TearDown() override { Engine::Log::SetEcho(true); }

    // Writes and loads in one call, because each call reuses the same file name and replaces the
    // previous drawing.
    AlphaMask Mask(const std::string& svg) {
        _content.Write("shape.svg", svg);
        return Tools::Outline::LoadSvgMask((_content.Root() / "shape.svg").string());
    }

    Testing::ContentFolder _content;
};

TEST_F(OutlineTracerTest, TracedShapesAreSimpleSmallAndFitInsideTheDrawing) {
    for (const Shape& shape : {Circle(), OffCentreRectangle(), Radial("star", 5, 62, 25)}) {
        SCOPED_TRACE(shape.Name);
        AlphaMask mask = Mask(shape.Svg);
        TracedOutline outline = Tools::Outline::TraceOutline(mask, 40);
        std::vector<Point> traced = ToPoints(outline);

        ASSERT_GE(traced.size(), 3u);
        EXPECT_LE(traced.size(), 40u);
        EXPECT_TRUE(Tools::Outline::IsSimple(traced));
        EXPECT_GT(Tools::Outline::SignedArea(traced), 0) << "counter-clockwise, y up";

        // Every vertex and every point along every edge lies on the drawn silhouette, and so
        // within the exact shape up to the raster's rounding.
        for (size_t i = 0; i < traced.size(); ++i) {
            Point a = traced[i];
            Point b = traced[(i + 1) % traced.size()];
            // Takes 65 samples, both ends included, since an edge between two good vertices can
            // still leave the shape, as between two star tips.
            for (int k = 0; k <= 64; ++k) {
                Point p{a.x + (b.x - a.x) * k / 64, a.y + (b.y - a.y) * k / 64};
                ASSERT_TRUE(OnOpaquePixel(mask, p)) << "(" << p.x << ", " << p.y << ")";
                bool inside = Tools::Outline::ContainsPoint(shape.Exact, p) ||
                              DistanceToBoundary(shape.Exact, p) <= RasterSlack;
                ASSERT_TRUE(inside) << "(" << p.x << ", " << p.y << ") lies outside";
            }
            // Only vertices are held to the fit distance; what the edges cut off between them is
            // limited by the area check below.
            EXPECT_LE(DistanceToBoundary(shape.Exact, a), FitDistance);
        }

        // For the rectangle, with area 0.4 and perimeter 2.6, the traced area may lie between
        // 0.348 and 0.4065. The absolute value is needed for the star, whose exact polygon runs
        // clockwise.
        double exactArea = std::abs(Tools::Outline::SignedArea(shape.Exact));
        double area = Tools::Outline::SignedArea(traced);
        EXPECT_LE(area, exactArea + Perimeter(shape.Exact) * RasterSlack);
        EXPECT_GE(area, exactArea - Perimeter(shape.Exact) * FitDistance);
    }
}

TEST_F(OutlineTracerTest, OutlineKeepsToThePointBudget) {
    // The gear has 48 corners, more than either budget, so the tracer has to leave some out and
    // still stay on opaque pixels. How closely it fits isn't measured here.
    Shape gear = Radial("gear", 24, 64, 50);
    for (size_t budget : {40u, 12u}) {
        SCOPED_TRACE(budget);
        AlphaMask mask = Mask(gear.Svg);
        std::vector<Point> traced = ToPoints(Tools::Outline::TraceOutline(mask, budget));
        ASSERT_GE(traced.size(), 3u);
        EXPECT_LE(traced.size(), budget);
        EXPECT_TRUE(Tools::Outline::IsSimple(traced));
        for (size_t i = 0; i < traced.size(); ++i) {
            Point a = traced[i];
            Point b = traced[(i + 1) % traced.size()];
            for (int k = 0; k <= 64; ++k) {
                ASSERT_TRUE(
                    OnOpaquePixel(mask, {a.x + (b.x - a.x) * k / 64, a.y + (b.y - a.y) * k / 64}));
            }
        }
    }
}

TEST_F(OutlineTracerTest, HairlinesAndEnclosedGapsAreHandled) {
    // A rectangle with a one-and-a-half pixel line sticking out of its right side, and a ring:
    // the line is no part of the outline, the ring's hole is covered and reported.
    AlphaMask withLine =
        Mask(SvgOf(160, 100,
                   "<rect x=\"10\" y=\"20\" width=\"100\" height=\"60\" fill=\"#1971C2\"/>"
                   "<line x1=\"110\" y1=\"50\" x2=\"155\" y2=\"50\" stroke=\"#1971C2\" "
                   "stroke-width=\"1.5\"/>"));
    TracedOutline outline = Tools::Outline::TraceOutline(withLine, 40);
    ASSERT_FALSE(outline.Points.empty());
    for (const auto& p : outline.Points) {
        // The rectangle ends at canvas x 110, which is 0.3 in local units; following the line
        // would take the outline out to 0.75.
        EXPECT_LE(p.x, 0.3 + RasterSlack);
    }
    EXPECT_EQ(outline.EnclosedGapShare, 0.0);

    AlphaMask ring =
        Mask(SvgOf(140, 140,
                   "<circle cx=\"70\" cy=\"70\" r=\"50\" fill=\"none\" stroke=\"#000\" "
                   "stroke-width=\"20\"/>"));
    TracedOutline covered = Tools::Outline::TraceOutline(ring, 40);
    ASSERT_FALSE(covered.Points.empty());
    // The hole (radius 0.4) is a third of the filled disc (radius 0.6): 0.16 / 0.36.
    EXPECT_NEAR(covered.EnclosedGapShare, 0.16 / 0.36, 0.02);
}

TEST_F(OutlineTracerTest, TracingIsRepeatable) {
    Shape star = Radial("star", 5, 62, 25);
    // The drawing is rasterised anew for each trace, and the points must match exactly, without a
    // tolerance.
    TracedOutline first = Tools::Outline::TraceOutline(Mask(star.Svg), 40);
    TracedOutline second = Tools::Outline::TraceOutline(Mask(star.Svg), 40);
    EXPECT_EQ(first.Points, second.Points);
}

TEST_F(OutlineTracerTest, UnusableSpritesGiveNoOutlineAndAnError) {
    Engine::LogCapture log;
    // A valid drawing with nothing in it and a file that isn't an image are told apart: each has
    // its own error message.
    EXPECT_TRUE(Tools::Outline::TraceOutline(Mask(SvgOf(100, 100, "")), 40).Points.empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Outline: the sprite has no opaque pixels"));

    _content.Write("broken.svg", "this is not an image");
    AlphaMask broken = Tools::Outline::LoadSvgMask((_content.Root() / "broken.svg").string());
    EXPECT_TRUE(broken.Empty());
    EXPECT_TRUE(Tools::Outline::TraceOutline(broken, 40).Points.empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Outline: nothing to trace"));
}

TEST(PolygonChecks, SimplicityAndStrictContainment) {
    std::vector<Point> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // The bowtie's diagonals cross at (2, 2). In the folded polygon the second edge runs back
    // along the first, which must count as not simple too.
    std::vector<Point> bowtie{{0, 0}, {4, 4}, {4, 0}, {0, 4}};
    std::vector<Point> folded{{0, 0}, {4, 0}, {2, 0}, {2, 3}};
    EXPECT_TRUE(Tools::Outline::IsSimple(square));
    EXPECT_FALSE(Tools::Outline::IsSimple(bowtie));
    EXPECT_FALSE(Tools::Outline::IsSimple(folded));

    std::vector<Point> inner{{1, 1}, {3, 1}, {3, 3}, {1, 3}};
    // Shares the line x = 0 with the square: contact with the boundary is enough to fail the
    // strict test, though no point lies outside.
    std::vector<Point> touching{{0, 1}, {3, 1}, {3, 3}, {0, 3}};
    std::vector<Point> poking{{1, 1}, {5, 1}, {5, 3}, {1, 3}};
    EXPECT_TRUE(Tools::Outline::IsStrictlyInside(inner, square));
    EXPECT_FALSE(Tools::Outline::IsStrictlyInside(touching, square));
    EXPECT_FALSE(Tools::Outline::IsStrictlyInside(poking, square));
    EXPECT_FALSE(Tools::Outline::IsStrictlyInside(square, inner));
}

}  // namespace
