#pragma once
/// @file
/// The mesh library's OpenGL device in one header: GLDevice, its texture surfaces (GLTexture),
/// its failure statuses, the camera helpers that set the view and projection transform states,
/// and EglOffscreen, a GL context without a display. Includes <rozo/mesh.h>.

#include "mesh.h"
#include "mesh/CameraMatrices.h"
#include "mesh/EglOffscreen.h"
#include "mesh/GLDevice.h"
#include "mesh/GLStatus.h"
#include "mesh/GLTexture.h"
