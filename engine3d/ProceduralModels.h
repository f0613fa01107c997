#pragma once
// The records of the shapes C3DObjectPrivate::ConstructFromModel builds, and their type numbers.
// Records are owned by the caller; some builders write clamped counts back into them.

#include <cstdint>

// Model types (first argument of ConstructFromModel).
constexpr uint32_t MODEL_TYPE_SPHERE = 1;
constexpr uint32_t MODEL_TYPE_DEMI_SPHERE = 2;
constexpr uint32_t MODEL_TYPE_DISK = 3;
constexpr uint32_t MODEL_TYPE_PLANE = 4;
constexpr uint32_t MODEL_TYPE_BOX = 5;
constexpr uint32_t MODEL_TYPE_ARROW = 6;
constexpr uint32_t MODEL_TYPE_FRUSTRUM = 7;
constexpr uint32_t MODEL_TYPE_RANDOM_PLANE = 8;
constexpr uint32_t MODEL_TYPE_CYLINDER = 9;

// Axis codes: the plane a flat shape lies in, with its normal.
constexpr uint32_t MODEL_AXIS_XY = 0;  // normal (0, 0, -1)
constexpr uint32_t MODEL_AXIS_YZ = 1;  // normal (1, 0, 0)
constexpr uint32_t MODEL_AXIS_XZ = 2;  // normal (0, 1, 0)

struct MODEL_PLANE {
  float m_fSizeX;
  float m_fSizeY;
  uint32_t m_dwSegmentsX;  // cells along the first axis, at least 1
  uint32_t m_dwSegmentsY;
  uint32_t m_dwAxis;
  uint32_t m_dwColor;
  uint32_t m_dwSpecular;
  float m_fTextureScaleU;
  float m_fTextureScaleV;
};

// Sphere and half sphere.
struct MODEL_SPHERE {
  float m_fRadius;
  uint32_t m_dwSegments;  // clamped into 3..255 and written back
  uint32_t m_dwColor;
  uint32_t m_dwSpecular;
};

// A flat disk, or a cone when m_fHeight is not 0: the centre lies at half the height along the
// normal, the rim at half the height against it.
struct MODEL_DISK {
  float m_fDiameter;
  uint32_t m_dwSegments;  // at least 3, written back
  float m_fHeight;
  uint32_t m_dwAxis;
  uint32_t m_dwTextureMode;  // 0 or 1: planar texture coordinates; else (0, 0) on the rim
  uint32_t m_dwColor;
  uint32_t m_dwSpecular;
  float m_fTextureScaleU;
  float m_fTextureScaleV;
};

struct MODEL_BOX {
  float m_fHalfSizeX;
  float m_fHalfSizeY;
  float m_fHalfSizeZ;
  uint32_t m_dwMapping;  // 0 or 1: outward faces, two texture layouts; 2: seen from inside
  uint32_t m_dwColor;
  uint32_t m_dwSpecular;
  float m_fTextureLow;
  float m_fTextureHigh;
};

// Three lines from the origin along x, y and z.
struct MODEL_ARROW {
  float m_fLength;
  uint32_t m_dwColorX;
  uint32_t m_dwColorY;
  uint32_t m_dwColorZ;
};

// A view cone open at its far end: apex at z = -near, rim at z = far - near.
struct MODEL_FRUSTRUM {
  uint32_t m_dwSegments;  // at least 1
  float m_fNear;
  float m_fFar;
  float m_fAperture;  // rim radius = aperture x 0.5 x far
  uint32_t m_dwColorApex;
  uint32_t m_dwColorRim;
};

struct MODEL_RANDOM_PLANE {
  float m_fSize;
  int32_t m_lSegments;  // cells per side, at least 1 (2 with a flattened border)
  float m_fHeightA;     // a smoothed 50 becomes A and no noise B, all heights on that line
  float m_fHeightB;     // must differ from A
  uint8_t m_bTile;      // non-zero: seamless borders; 0: the border flattened to height 0
  uint32_t m_dwReserved[2];  // not read
  float m_fTextureScaleU;
  float m_fTextureScaleV;
};

// An open cylinder or truncated cone: one band of two rings.
struct MODEL_CYLINDER {
  float m_fDiameterTop;
  float m_fDiameterBottom;
  float m_fHeight;
  uint32_t m_dwHeightSegments;  // written back as 1
  uint32_t m_dwSegments;        // at least 3, written back
  uint32_t m_dwAxis;            // MODEL_AXIS_XZ: along z; the others: along y
  uint32_t m_dwColor;
  uint32_t m_dwSpecular;
  float m_fTextureScaleU;
  float m_fTextureScaleV;
};
