package com.vornhalt.hosttest;

/** Test-only native hooks: a headless engine and its frame loop, driven from the JVM. */
public final class HostTestHooks {
    private HostTestHooks() {}

    public static native void prepare(String folder, int frameWidth, int frameHeight);
    public static native boolean launch();
    public static native void stepFrames(int frames);
    public static native void enterBackground();
    public static native void enterForegroundOnNativeThread();
    public static native String storedString(String key);
    public static native int storedInteger(String key, int defaultValue);
}
