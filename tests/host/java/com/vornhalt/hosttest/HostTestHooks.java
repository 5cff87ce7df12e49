package com.vornhalt.hosttest;

/**
 * Test-only native hooks: the GL context a host's surface would bring, scratch folders, the captured log,
 * and probes of the engine inside libgame.so. All but prepare run on the render thread.
 */
public final class HostTestHooks {
    private HostTestHooks() {}

    public static native void prepare(String folder, String resourceRoot);
    public static native boolean makeGLContextCurrent(int width, int height);
    public static native void loseGLContext();
    /** 0xRRGGBB of the last frame at (x, y), y down. */
    public static native int pixelAt(int x, int y);
    /** {x, y} in surface pixels, y down. */
    public static native float[] designToPixel(float x, float y);
    /** Pushes a scene holding only the probe button over the game's scene. */
    public static native void placeProbe(float x, float y);
    /** Uncovers the game's scene again. */
    public static native void removeProbe();
    public static native int probeActivations();
    /** The class of the layer the running scene holds, "transition" between two scenes. */
    public static native String runningSceneShows();
    public static native void watchFrameTimes();
    /** The dt of each frame's updates since the last call. */
    public static native float[] takeFrameTimes();
    public static native void watchInput();
    public static native String[] takeInputSeen();
    /** The lines logged since the last call that hold the text; every line noted so far is forgotten. */
    public static native String[] takeLogLinesWith(String part);
    public static native void storeWithoutFlush(String key, String value);
    public static native boolean savedFileHolds(String key, String value);
    public static native String storedString(String key);
    public static native int storedInteger(String key, int defaultValue);
    public static native void enterForegroundOnNativeThread();
    public static native boolean callGlueFromUnattachedThread();
}
