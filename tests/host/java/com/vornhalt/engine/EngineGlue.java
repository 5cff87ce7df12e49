package com.vornhalt.engine;

/**
 * The engine glue's side in the host. The host asks for the GL context attributes first, which starts the
 * game; every other call comes on the thread that renders, with the GL context current. Points are surface
 * pixels, y down.
 */
public final class EngineGlue {
    private EngineGlue() {}

    public static native int[] nativeGetGLContextAttrs();

    /** False when nothing can be drawn. */
    public static native boolean nativeSurfaceCreated(int width, int height);
    public static native void nativeSurfaceChanged(int width, int height);
    /** False once the game has ended: the host then closes the app. */
    public static native boolean nativeDrawFrame(double secondsSinceLastFrame);
    public static native void nativePause();
    public static native void nativeResume();
    public static native void nativeTouchBegan(int id, float x, float y);
    public static native void nativeTouchesMoved(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchEnded(int id, float x, float y);
    public static native void nativeTouchesCancelled(int[] ids, float[] xs, float[] ys);
    public static native void nativeBackKey();
    public static native void nativeEnd();
}
