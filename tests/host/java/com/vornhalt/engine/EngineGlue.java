package com.vornhalt.engine;

/** The engine glue's side in the host: asks for the GL context attributes, which starts the game. */
public final class EngineGlue {
    private EngineGlue() {}

    public static native int[] nativeGetGLContextAttrs();
}
