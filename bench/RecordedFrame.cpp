/*
 * Saves a recorded frame to a binary file, reads it back, and replays its draws through GL. One
 * set of field functions, from FrameFields down to TextureFields and DrawFields, walks the frame
 * in both directions: a CFieldWriter puts each field out and a CFieldReader fills the same field
 * in, so the two cannot disagree on the order. Both classes keep a flag that, once lowered, stops
 * further reads or writes, so callers ask Good at the end. eDrawRecorded needs a current GL
 * context and does not restore the state it sets.
 */
#include "bench/RecordedFrame.h"

#include <cstdio>
#include <type_traits>

namespace {

constexpr uint32_t FILE_MARK = 0x46524246;
constexpr uint32_t MAX_ITEMS = 1u << 24;

// Writes plain fields, arrays of them and texts as they lie in memory.
class CFieldWriter {
 public:
  explicit CFieldWriter(FILE* file) : m_pFile(file) {}
  template <typename T>
  void operator()(const T& value) {
    static_assert(std::is_trivially_copyable<T>::value, "a plain field");
    Write(&value, sizeof(T), 1);
  }
  template <typename T>
  void operator()(const std::vector<T>& values) {
    (*this)(static_cast<uint32_t>(values.size()));
    Write(values.data(), sizeof(T), values.size());
  }
  void operator()(const std::string& text) {
    (*this)(static_cast<uint32_t>(text.size()));
    Write(text.data(), 1, text.size());
  }
  bool Good() const { return m_bGood; }

 private:
  void Write(const void* data, size_t size, size_t count) {
    if (count != 0) m_bGood = m_bGood && fwrite(data, size, count, m_pFile) == count;
  }
  FILE* m_pFile;
  bool m_bGood = true;
};

// Reads back what CFieldWriter wrote.
class CFieldReader {
 public:
  explicit CFieldReader(FILE* file) : m_pFile(file) {}
  template <typename T>
  void operator()(T& value) {
    static_assert(std::is_trivially_copyable<T>::value, "a plain field");
    Read(&value, sizeof(T), 1);
  }
  template <typename T>
  void operator()(std::vector<T>& values) {
    values.resize(Count());
    Read(values.data(), sizeof(T), values.size());
  }
  void operator()(std::string& text) {
    text.resize(Count());
    Read(&text[0], 1, text.size());
  }
  bool Good() const { return m_bGood; }

 private:
  // A failed read or a count above MAX_ITEMS lowers the flag and yields 0, so the caller's resize
  // leaves an empty container and Read has nothing to do.
  size_t Count() {
    uint32_t count = 0;
    (*this)(count);
    m_bGood = m_bGood && count <= MAX_ITEMS;
    return m_bGood ? count : 0;
  }
  void Read(void* data, size_t size, size_t count) {
    if (count != 0) m_bGood = m_bGood && fread(data, size, count, m_pFile) == count;
  }
  FILE* m_pFile;
  bool m_bGood = true;
};

// Every field of a texture, a draw and a frame, in file order, for the writer and the reader.
template <typename FIELDS, typename TEXTURE>
void TextureFields(FIELDS& fields, TEXTURE& texture) {
  // Adding, removing or retyping a field here changes the file form while FILE_MARK stays the
  // same, so files written earlier would be misread.
  fields(texture.m_name);
  fields(texture.m_entry);
  fields(texture.m_wWidth);
  fields(texture.m_wHeight);
  fields(texture.m_bChannels);
  fields(texture.m_bAlpha);
  fields(texture.m_parameters);
  fields(texture.m_pixels);
}

template <typename FIELDS, typename DRAW>
void DrawFields(FIELDS& fields, DRAW& draw) {
  fields(draw.m_vertices);
  fields(draw.m_indices);
  fields(draw.m_mode);
  fields(draw.m_projection);
  fields(draw.m_modelView);
  fields(draw.m_texture);
  fields(draw.m_bBlend);
  fields(draw.m_bLighting);
  fields(draw.m_bLights);
  fields(draw.m_bColorMaterial);
}

template <typename FIELDS, typename ITEM, typename VISIT>
void ListFields(FIELDS& fields, std::vector<ITEM>& items, VISIT visit) {
  // The writer stores its list's size, and the resize below changes nothing for it. For the reader
  // the number is overwritten from the file, and resize makes that many items to fill.
  uint32_t count = static_cast<uint32_t>(items.size());
  fields(count);
  if (!fields.Good() || count > MAX_ITEMS) return;
  items.resize(count);
  for (ITEM& item : items) visit(fields, item);
}

template <typename FIELDS>
void FrameFields(FIELDS& fields, RECORDED_FRAME& frame) {
  uint32_t mark = FILE_MARK;
  fields(mark);
  if (mark != FILE_MARK) return;
  ListFields(fields, frame.m_textures, TextureFields<FIELDS, RECORDED_TEXTURE>);
  ListFields(fields, frame.m_draws, DrawFields<FIELDS, RECORDED_DRAW>);
}

bool IsFrame(const RECORDED_FRAME& frame) {
  return frame.m_textures.size() <= MAX_ITEMS && frame.m_draws.size() <= MAX_ITEMS;
}

void SetEnabled(GLenum capability, bool enabled) {
  if (enabled) {
    glEnable(capability);
  } else {
    glDisable(capability);
  }
}

}  // namespace

GLenum eUploadFormat(const RECORDED_TEXTURE& texture) {
  static const GLenum FORMATS[] = {0, GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA};
  // The alpha flag matters for one channel only, where the table would give luminance. Zero
  // channels, or more than 4, give 0.
  if (texture.m_bChannels == 1 && texture.m_bAlpha) return GL_ALPHA;
  return texture.m_bChannels < 5 ? FORMATS[texture.m_bChannels] : 0;
}

void eDrawRecorded(const std::vector<RECORDED_DRAW>& draws, const std::vector<GLuint>* names) {
  if (draws.empty()) return;
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(draws.front().m_projection);
  glMatrixMode(GL_MODELVIEW);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // These mirror the GL switches turned off below; were the two to start out different, a needed
  // change would be skipped.
  bool blend = false;
  bool lighting = false;
  bool colorMaterial = false;
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_COLOR_MATERIAL);
  for (const RECORDED_DRAW& draw : draws) {
    if (draw.m_bBlend != blend) {
      blend = draw.m_bBlend;
      SetEnabled(GL_BLEND, blend);
      SetEnabled(GL_ALPHA_TEST, blend);
    }
    if (draw.m_bLighting != lighting) {
      lighting = draw.m_bLighting;
      SetEnabled(GL_LIGHTING, lighting);
      // Lights are set only as lighting goes on, so a run of lit draws keeps the lights of its
      // first draw.
      if (lighting) {
        SetEnabled(GL_LIGHT0, draw.m_bLights[0]);
        SetEnabled(GL_LIGHT1, draw.m_bLights[1]);
      }
    }
    if (draw.m_bColorMaterial != colorMaterial) {
      colorMaterial = draw.m_bColorMaterial;
      SetEnabled(GL_COLOR_MATERIAL, colorMaterial);
    }
    // Name 0 is looked up too, so entry 0 must be 0 for an untextured draw to stay untextured.
    // With 5 entries, name 3 binds (*names)[3], while name 7 binds 7.
    const bool renamed = names && draw.m_texture < names->size();
    glBindTexture(GL_TEXTURE_2D, renamed ? (*names)[draw.m_texture] : draw.m_texture);
    glLoadMatrixf(draw.m_modelView);
    const uint8_t* const vertices = draw.m_vertices.data();
    // These are client memory addresses, so no buffer object may be bound. Vertex 2 starts at byte
    // 48, its colour at 60 and its texture coordinates at 64.
    glVertexPointer(3, GL_FLOAT, RECORDED_VERTEX_STRIDE, vertices);
    glColorPointer(4, GL_UNSIGNED_BYTE, RECORDED_VERTEX_STRIDE, vertices + RECORDED_COLOR_OFFSET);
    glTexCoordPointer(2, GL_FLOAT, RECORDED_VERTEX_STRIDE, vertices + RECORDED_TEXTURE_OFFSET);
    glDrawElements(draw.m_mode, static_cast<GLsizei>(draw.m_indices.size()), GL_UNSIGNED_SHORT,
                   draw.m_indices.data());
  }
}

bool eWriteRecordedFrame(const RECORDED_FRAME& frame, const char* path) {
  if (!IsFrame(frame)) return false;
  FILE* const file = fopen(path, "wb");
  if (!file) return false;
  CFieldWriter writer(file);
  // The writer only reads what it is given.
  FrameFields(writer, const_cast<RECORDED_FRAME&>(frame));
  // Buffered bytes may be written out only now, so a full disk can first show up in this result.
  const bool closed = fclose(file) == 0;
  return writer.Good() && closed;
}

bool eReadRecordedFrame(const char* path, RECORDED_FRAME* frame) {
  FILE* const file = fopen(path, "rb");
  if (!file) return false;
  CFieldReader reader(file);
  *frame = RECORDED_FRAME();
  FrameFields(reader, *frame);
  // A byte left over also counts as failure. After a failure *frame holds whatever was read up to
  // then.
  const bool whole = reader.Good() && fgetc(file) == EOF;
  fclose(file);
  return whole;
}
