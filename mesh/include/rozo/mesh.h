#pragma once
/// @file
/// The mesh library in one header: the Direct3D 7 device interface and its records, the
/// recording device, Qor3D_Mesh with its primitives, the text export and its reader, and the
/// error type. Everything lives in namespace rozo::mesh. The OpenGL device is in
/// <rozo/mesh_gl.h>.

#include "mesh/D3D7.h"
#include "mesh/Direct3DDevice7.h"
#include "mesh/DirectDrawSurface7.h"
#include "mesh/DirectX7.h"
#include "mesh/MeshError.h"
#include "mesh/MeshText.h"
#include "mesh/Qor3D_Mesh.h"
#include "mesh/QorMeshRecords.h"
#include "mesh/QorMeshRectangle.h"
#include "mesh/QorMeshTriangle.h"
#include "mesh/RecordingDevice.h"
#include "mesh/TextureSource.h"
#include "mesh/Value.h"
#include "mesh/VertexIDArray.h"
