'use strict';
// The open picture, read as the command line reads it and held in the module's memory between conversions: a
// bitmap's or a JPEG's file bytes, which the module decodes, or the browser's decoded pixels of any other kind.

let picture = null;

// A kind of picture the command line reads and no browser decodes; the page says so in its own words.
class NotInBrowser extends Error {}

// Pixels exactly as the file holds them: WebGL reads the texture back without premultiplying the colours
// by alpha and without converting colour spaces, which a 2D canvas would do.
function decodedPixels(bitmap, pointer) {
  const canvas = new OffscreenCanvas(1, 1);
  const gl = canvas.getContext('webgl2') || canvas.getContext('webgl');
  if (!gl) {
    throw new Error('WebGL is not available: pictures other than bitmaps cannot be read exactly');
  }
  const texture = gl.createTexture();
  gl.bindTexture(gl.TEXTURE_2D, texture);
  gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
  gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
  gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
  const framebuffer = gl.createFramebuffer();
  gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
  gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
  if (gl.checkFramebufferStatus(gl.FRAMEBUFFER) !== gl.FRAMEBUFFER_COMPLETE) {
    throw new Error('The picture is too large for this browser');
  }
  gl.pixelStorei(gl.PACK_ALIGNMENT, 1);
  const size = bitmap.width * bitmap.height * 4;
  gl.readPixels(0, 0, bitmap.width, bitmap.height, gl.RGBA, gl.UNSIGNED_BYTE,
      module.HEAPU8.subarray(pointer, pointer + size));
  gl.deleteFramebuffer(framebuffer);
  gl.deleteTexture(texture);
  gl.getExtension('WEBGL_lose_context')?.loseContext();
}

// The size a GIF file's header claims for its screen, which the browser decodes every frame to; null for a file
// that is no GIF.
function gifScreenSize(bytes) {
  if (bytes.length < 10 || !/^GIF8[79]a$/.test(String.fromCharCode(...bytes.subarray(0, 6)))) {
    return null;
  }
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  return {width: view.getUint16(6, true), height: view.getUint16(8, true)};
}

// The browser's decoding of a PNG or GIF picture, into the module's memory.
async function browserPixels(bytes) {
  const checkSize = (width, height) => call(() => module._CheckPictureSize(width, height));
  let deep;
  try {
    deep = await pngPixels(bytes, checkSize);
  } catch (error) {
    if (!(error instanceof PngNotValid)) {
      throw error;
    }
    call(() => module._PictureNotValid());
  }
  if (deep) {
    return {kind: 'pixels', pointer: intoModule(deep.pixels), width: deep.width, height: deep.height};
  }
  const screen = gifScreenSize(bytes);
  if (screen) {
    checkSize(screen.width, screen.height);
  }
  let bitmap;
  try {
    const stored = new Blob([withoutOrientation(bytes)]);
    bitmap = await createImageBitmap(stored, {premultiplyAlpha: 'none', colorSpaceConversion: 'none'});
  } catch (error) {
    call(() => module._PictureNotValid());
  }
  const {width, height} = bitmap;
  const pointer = module._Allocate(width * height * 4);
  try {
    decodedPixels(bitmap, pointer);
  } catch (error) {
    module._Release(pointer);
    throw error;
  } finally {
    bitmap.close();
  }
  return {kind: 'pixels', pointer, width, height};
}

async function openPicture(file) {
  releasePicture();
  call(() => module._CheckPictureFileSize(file.size));
  const bytes = new Uint8Array(await file.arrayBuffer());
  // The kind is told by the file's first bytes, else by its name, as the command line tells it; only those bytes
  // are copied into the module for it.
  const firstBytes = bytes.subarray(0, module._PictureSignatureLength());
  const reader = withString(file.name, (name) => withBytes(firstBytes, (pointer) =>
    call(() => module._PictureReader(pointer, firstBytes.length, name)))).text;
  if (reader === 'bitmap' || reader === 'jpeg') {
    picture = {kind: reader, pointer: intoModule(bytes), size: bytes.length};
  } else if (reader === 'none') {
    throw new NotInBrowser();
  } else {
    picture = await browserPixels(bytes);
  }
}

function releasePicture() {
  if (picture) {
    module._ForgetJpeg();
    module._Release(picture.pointer);
    picture = null;
  }
}
