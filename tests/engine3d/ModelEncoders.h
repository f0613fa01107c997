#pragma once
// Independent 3DX encoders (versions 2 and 3) and sample models for the model-file tests and
// the fuzz seeds.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/engine3d/ImageEncoders.h"

struct MODEL_VERTEX {
  float m_position[3];
  float m_normal[3];
  uint32_t m_color;
  uint32_t m_specular;
  float m_uv[2];
};

// One sub-object as a 3DX file stores it.
struct MODEL_PIECE {
  std::string m_name;
  uint32_t m_cullMode;
  uint32_t m_primitiveType;
  float m_material[17];  // colours 0 to 3, each r, g, b, a, then the power
  std::vector<MODEL_VERTEX> m_vertices;
  std::vector<uint32_t> m_indices;
};

// Version 3 with the fields of flags; the header's totals are the sums of the pieces.
Bytes Encode3DX3(const std::vector<MODEL_PIECE>& pieces, uint32_t flags);
// Version 2 with the header flags given; the bytes no reader uses are filled with a pattern,
// and colour 3 is written although no reader keeps it.
Bytes Encode3DX2(const std::vector<MODEL_PIECE>& pieces, uint32_t flags = 0x1F0000);

// A textured quad as a triangle list and a strip of four vertices, each with its own material.
std::vector<MODEL_PIECE> SamplePieces();
// An OBJ file of the exporter's subset: two groups, a quad and two triangles.
std::string SampleObj();

void PutUint32(Bytes* bytes, size_t offset, uint32_t value);
