#pragma once
// The four screen meshes of the table: background, quad (normal and dimmed), card and the
// five language flags. Each quad is one sub-object of four vertices (left, top), (right, top),
// (left, bottom), (right, bottom), drawn as a two-triangle strip.

#include <cstdint>

#include "engine3d/ObjectTypes.h"
#include "foundation/Vectors.h"
#include "game/GameLayout.h"

class C3DEngine;
class C3DObject;

// Object and render flags of every mesh of the game.
constexpr uint32_t GAME_MESH_FLAGS = OBJECT_SCREEN | OBJECT_INDEX_16;
constexpr uint32_t GAME_MESH_RENDER_FLAGS =
    RENDER_LIGHTS | RENDER_ALPHA | RENDER_STATE_BLOCK | RENDER_ONE_TEXTURE;

// Colour of the quad's dimmed sub-object (disabled buttons).
constexpr uint32_t DIMMED_COLOR = 0xFF334F33;

// Each returns the built mesh, or null (nothing left behind) when the engine makes none.
C3DObject* CreateBackgroundMesh(C3DEngine* engine, float width, float height);
// Sub-object 0 white, sub-object 1 dimmed, both BUTTON_HALF_SIZE about the origin.
C3DObject* CreateQuadMesh(C3DEngine* engine);
C3DObject* CreateCardMesh(C3DEngine* engine);
// Flag i about centres[i], cut from the two-column, three-row flags picture.
C3DObject* CreateFlagsMesh(C3DEngine* engine, const VECTOR2D (&centres)[LANGUAGE_COUNT]);
