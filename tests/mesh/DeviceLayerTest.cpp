/*
 * Tests the mesh layer's DirectX7 helpers, the RecordingDevice test double, CheckStatus and
 * Value's number conversions. The matrix and vertex tests pin exact results. The device test shows
 * what a recorded call keeps and how a chosen call is made to fail. The Value tests cover numeric
 * text forms, rounding to integers, the overflow and type-mismatch errors, and parsing that
 * ignores the locale.
 */
#include "DirectX7.h"
#include "RecordingDevice.h"
#include "Value.h"

#include "CommaLocale.h"
#include "ErrorExpect.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <limits>
#include <string>

using namespace rozo::mesh;
using Call = RecordingDevice::Call;

namespace {

// Reinterprets 16 floats, row by row, as a matrix; std::bit_cast needs both types to have the same
// size.
D3DMATRIX matrixOf(const std::array<float, 16>& cells) {
    return std::bit_cast<D3DMATRIX>(cells);
}

} // namespace

TEST(DirectX7, MatrixMultiplyIsTheRowByColumnProductEvenInPlace) {
    // a is the identity with 2 at row 1, column 2 and 3 at row 4, column 1. Row 4 of a times b is
    // (0, 3, 5, 1), as in ab.
    const D3DMATRIX a = matrixOf({1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1});
    const D3DMATRIX b = matrixOf({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 5, 1});
    const D3DMATRIX ab = matrixOf({2, 1, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 3, 5, 1});
    DirectX7 dx;
    D3DMATRIX result;
    dx.MatrixMultiply(result, a, b);
    EXPECT_EQ(result, ab);

    D3DMATRIX inPlace = a;
    // The output is also the first input, so MatrixMultiply must read all of a before writing any
    // cell of the result.
    dx.MatrixMultiply(inPlace, inPlace, b);
    EXPECT_EQ(inPlace, ab);

    D3DMATRIX identity;
    dx.IdentityMatrix(identity);
    dx.MatrixMultiply(result, identity, b);
    EXPECT_EQ(result, b);
}

TEST(DirectX7, CreateD3DLVertexKeepsExactlyTheValues) {
    D3DLVERTEX v;
    // Set to a non-zero value to show that CreateD3DLVertex clears the reserved field to 0.
    v.reserved = 99;
    DirectX7().CreateD3DLVertex(1.5f, -2, 3, 0x00FFFFFF, 0x123456, 0.25f, 1, v);
    EXPECT_EQ(v, (D3DLVERTEX{1.5f, -2, 3, 0, 0x00FFFFFF, 0x123456, 0.25f, 1}));
}

TEST(RecordingDevice, KeepsCopiesAndFailsTheChosenCall) {
    RecordingDevice device;
    // Makes the second DrawPrimitive call return -7, while the calls before and after it return
    // D3D_OK.
    device.FailCall(Call::DrawPrimitive, 2, -7);
    D3DLVERTEX v[2] = {{1, 2, 3}, {4, 5, 6}};
    EXPECT_EQ(device.DrawPrimitive(D3DPT_LINELIST, D3DFVF_LVERTEX, v, 2, 0), D3D_OK);
    v[0].x = 100; // the record keeps its own copy
    EXPECT_EQ(device.DrawPrimitive(D3DPT_LINELIST, D3DFVF_LVERTEX, v, 1, 0), -7);
    EXPECT_EQ(device.DrawPrimitive(D3DPT_LINELIST, D3DFVF_LVERTEX, v, 1, 0), D3D_OK);

    // The failing call is recorded too, with its status and its single vertex.
    ASSERT_EQ(device.Calls().size(), 3u);
    EXPECT_EQ(device.Calls()[0].vertices, (std::vector<D3DLVERTEX>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(device.Calls()[1].status, -7);
    EXPECT_EQ(device.Calls()[1].vertices.size(), 1u);

    // In count-only mode calls are counted but not added to Calls(); CallCount includes the three
    // recorded earlier.
    device.SetCountOnly(true);
    device.BeginScene();
    EXPECT_EQ(device.Calls().size(), 3u);
    EXPECT_EQ(device.CallCount(Call::BeginScene), 1u);
    EXPECT_EQ(device.CallCount(Call::DrawPrimitive), 3u);
}

TEST(DeviceStatus, ANegativeStatusIsRaisedWithItsNumber) {
    EXPECT_NO_THROW(CheckStatus(D3D_OK, "BeginScene"));
    // Positive statuses pass just like D3D_OK; only negative ones raise a RunError.
    EXPECT_NO_THROW(CheckStatus(1, "BeginScene"));
    EXPECT_RUN_ERROR(CheckStatus(-2005530516, "BeginScene"), -2005530516);
}

TEST(Value, ConvertsNumbersAndNumericText) {
    struct Case {
        Value value;
        float single;
        std::int32_t int32;
    };
    const Case cases[] = {
        {7, 7, 7},        {2.5, 2.5f, 2},   {3.5, 3.5f, 4},    {-2.5, -2.5f, -2},
        {"1.5", 1.5f, 2}, {" -4 ", -4, -4}, {"2.5E1", 25, 25}, {"1D2", 100, 100},
        {"&H1F", 31, 31}, {"&o17", 15, 15}, {".5", 0.5f, 0},   {1.1f, 1.1f, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.ToSingle(), c.single);
        EXPECT_EQ(c.value.ToInt32(), c.int32);
    }
}

TEST(Value, RejectsTextThatIsNoNumberAndValuesOutOfRange) {
    // Empty or blank text, trailing or embedded junk, bare prefixes or exponents, and the words
    // inf and nan are all type mismatches.
    for (const char* text :
         {"", " ", "abc", "1.5x", "1 2", "1e", "--1", "&H", "&HG", "inf", "nan"}) {
        SCOPED_TRACE(text);
        EXPECT_RUN_ERROR(Value(text).ToSingle(), rozo::ErrTypeMismatch);
    }

    const double inf = std::numeric_limits<double>::infinity();
    // Anything beyond the single range, including infinity and NaN, overflows, while 3.0e38 still
    // fits.
    for (const Value& v : {Value(1e39), Value(-1e39), Value(inf), Value("1e39"), Value("1e400"),
                           Value(std::numeric_limits<double>::quiet_NaN())})
        EXPECT_RUN_ERROR(v.ToSingle(), rozo::ErrOverflow);
    EXPECT_EQ(Value(3.0e38).ToSingle(), 3.0e38f);

    // 2147483647.5 rounds half to even up to 2147483648, which is out of range, while -2147483648
    // itself fits.
    for (const Value& v : {Value(2147483648LL), Value(2147483647.5), Value(-2147483649.0),
                           Value("3e9"), Value(std::numeric_limits<double>::quiet_NaN())})
        EXPECT_RUN_ERROR(v.ToInt32(), rozo::ErrOverflow);
    EXPECT_EQ(Value(-2147483648LL).ToInt32(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(Value(18446744073709551615ULL).ToDouble(), 18446744073709551615.0);
    // Hex text too large for a double overflows, but a decimal fraction too small to represent
    // silently becomes 0.
    EXPECT_RUN_ERROR(Value("&H" + std::string(300, 'F')).ToDouble(), rozo::ErrOverflow);
    EXPECT_EQ(Value("." + std::string(400, '0') + "1").ToDouble(), 0.0);
}

TEST(Value, ReadsAPointWhateverTheLocale) {
    rozo::test::CommaLocale comma;
    // Fails the test when the comma locale could not be set, giving the reason.
    ASSERT_TRUE(comma.active()) << comma.why();
    EXPECT_EQ(Value("2.5").ToDouble(), 2.5);
    EXPECT_RUN_ERROR(Value("2,5").ToDouble(), rozo::ErrTypeMismatch);
}
