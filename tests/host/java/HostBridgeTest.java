import com.easyndk.classes.AndroidNDKHelper;
import com.vornhalt.engine.EngineGlue;
import com.vornhalt.hosttest.HostTestHooks;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * Loads libgame.so into a real JVM and runs the game through its native entries as a host app does: a render
 * thread with a GL context current creates the surface and draws the frames, touches and keys come in through
 * the engine glue, envelopes from a host thread. The game goes its own road, from the start-up scene to the
 * lobby, machine 1 by a tap on its card, a tap on the spin button, and the back key that ends it. Checks what the
 * game stored, drew and sent back, and that bad calls are logged and change nothing. Arguments: the library,
 * the test hooks library, a scratch folder, the resource folder.
 */
public final class HostBridgeTest {
    private static final int WIDTH = 1280;
    private static final int HEIGHT = 720;
    private static final double FRAME = 1.0 / 60.0;
    private static final int RED = 0xFF0000;
    private static final int BLACK = 0x000000;
    private static final String RENDER_THREAD = "render";
    // The design area the start-up chooses for a screen wider than 3:2 is 640 points high, and the 960 x 640
    // layout stands in its middle.
    private static final float DESIGN_SCALE = HEIGHT / 640.0f;
    private static final float LAYOUT_OFFSET_X = (WIDTH / DESIGN_SCALE - 960.0f) / 2.0f;
    // The lobby's strip starts at the screen's left edge: machine 1's card stands at (350, 339), 500 high,
    // its button a quarter of the way up.
    private static final float[] FIRST_CARD_BUTTON = onSurface(350.0f, 214.0f);
    // The machine scene's HUD stands at the layout's left edge and the screen's bottom.
    private static final float[] SPIN_BUTTON = onSurface(LAYOUT_OFFSET_X + 867.5f, 92.5f);

    private static final ExecutorService render =
        Executors.newSingleThreadExecutor(work -> new Thread(work, RENDER_THREAD));
    private static int failures = 0;

    private static void check(boolean passed, String what) {
        if (passed) {
            System.out.println("ok: " + what);
        } else {
            failures++;
            System.out.println("FAILED: " + what);
        }
    }

    private static <T> T onRender(Callable<T> work) throws Exception {
        return render.submit(work).get();
    }

    private static void runOnRender(Runnable work) throws Exception {
        render.submit(work).get();
    }

    /** Frames at 1/60 s on the render thread; true when each said the game goes on. */
    private static boolean frames(int count) throws Exception {
        return onRender(() -> {
            boolean running = true;
            for (int i = 0; i < count; i++) {
                running &= EngineGlue.nativeDrawFrame(FRAME);
            }
            return running;
        });
    }

    /** A design point on the surface, in pixels with y down. */
    private static float[] onSurface(float designX, float designY) {
        return new float[] {designX * DESIGN_SCALE, HEIGHT - designY * DESIGN_SCALE};
    }

    /**
     * Frames at 1/60 s on the render thread until the running scene shows the layer. The scenes on the way wait
     * for pictures that a worker thread reads, as fast as this machine lets it, so the wait is bounded in real
     * time, however many frames that takes. The layers shown on the way, each once, the last the one awaited
     * when it came.
     */
    private static List<String> framesUntilShowing(String layer) throws Exception {
        final long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(60);
        return onRender(() -> {
            List<String> shown = new ArrayList<>();
            while (true) {
                String now = HostTestHooks.runningSceneShows();
                if (shown.isEmpty() || !shown.get(shown.size() - 1).equals(now)) {
                    shown.add(now);
                }
                if (now.equals(layer) || System.nanoTime() > deadline || !EngineGlue.nativeDrawFrame(FRAME)) {
                    return shown;
                }
            }
        });
    }

    private static boolean endsWith(List<String> shown, String layer) {
        return !shown.isEmpty() && shown.get(shown.size() - 1).equals(layer);
    }

    private static void forgetLog() {
        HostTestHooks.takeLogLinesWith("");
    }

    private static boolean logged(String part) {
        return HostTestHooks.takeLogLinesWith(part).length > 0;
    }

    private static List<String> inputSeen() throws Exception {
        return Arrays.asList(onRender(HostTestHooks::takeInputSeen));
    }

    private static float[] pixelOf(float designX, float designY) throws Exception {
        return onRender(() -> HostTestHooks.designToPixel(designX, designY));
    }

    private static int pixelAt(float[] point) throws Exception {
        return onRender(() -> HostTestHooks.pixelAt((int) point[0], (int) point[1]));
    }

    private static void tap(int id, float[] point) throws Exception {
        runOnRender(() -> {
            EngineGlue.nativeTouchBegan(id, point[0], point[1]);
            EngineGlue.nativeTouchEnded(id, point[0], point[1]);
        });
        frames(1);
    }

    private static String envelope(String name, String params) {
        return "{\"calling_method_name\": \"" + name + "\", \"calling_method_params\": " + params + "}";
    }

    private static String member(String text, String name) {
        Matcher matcher = Pattern.compile("\"" + Pattern.quote(name) + "\"\\s*:\\s*\"([^\"]*)\"").matcher(text);
        return matcher.find() ? matcher.group(1) : null;
    }

    private static List<AndroidNDKHelper.Received> named(String name) {
        List<AndroidNDKHelper.Received> found = new ArrayList<>();
        for (AndroidNDKHelper.Received message : AndroidNDKHelper.received()) {
            if (name.equals(member(message.text, "calling_method_name"))) {
                found.add(message);
            }
        }
        return found;
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        System.load(args[1]);
        HostTestHooks.prepare(args[2], args[3]);
        try {
            startsWithTheSurfaceAndHandlesMessagesInFrames();
            framesGiveTheGameTheirTime();
            theFirstSceneMovesOnToTheLobby();
            touchesAndTheBackKeyReachTheGame();
            aLostContextIsMadeAnew();
            callsOffTheRenderThreadChangeNothing();
            pauseFlushesAndResumeComesBack();
            theFirstCardOpensMachineOneWhoseSpinButtonSpins();
            theBackKeyEndsTheGame();
            theEndEndsTheEngineOnce();
        } finally {
            render.shutdownNow();
        }
        if (failures > 0) {
            System.out.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("all checks passed");
    }

    private static void startsWithTheSurfaceAndHandlesMessagesInFrames() throws Exception {
        int[] attributes = EngineGlue.nativeGetGLContextAttrs();
        check(Arrays.equals(attributes, new int[] {8, 8, 8, 8, 24, 8}), "GL context attributes "
            + Arrays.toString(attributes));

        forgetLog();
        check(EngineGlue.nativeDrawFrame(FRAME), "a frame before the surface does not end the game");
        check(logged("frame before the surface exists"), "a frame before the surface is logged");
        EngineGlue.nativeTouchBegan(0, 10.0f, 10.0f);
        check(logged("touch began before the surface exists"), "a touch before the surface is logged");
        check(HostTestHooks.storedInteger("rate_counter", -1) == -1, "nothing was launched before the surface");

        check(onRender(() -> HostTestHooks.makeGLContextCurrent(WIDTH, HEIGHT)),
            "a GL context is current on the render thread");
        check(onRender(() -> EngineGlue.nativeSurfaceCreated(WIDTH, HEIGHT)), "the surface was created");
        boolean framesRun = frames(1);
        String firstScene = onRender(HostTestHooks::runningSceneShows);
        framesRun &= frames(1);
        check(framesRun, "the frames run");
        check("LoadingCFG".equals(firstScene), "the first frame runs the start-up scene " + firstScene);
        check(onRender(() -> HostTestHooks.storedInteger("rate_counter", -1)) == 1, "the launch was counted");

        final String uuid = "spieler-\u00e4-\uD83C\uDFB0";
        Thread host = new Thread(() -> {
            AndroidNDKHelper.CPPNativeCallHandler(
                envelope("purchase", "{\"sku\": \"com.vornhalt.grevoslots2.cp001\"}"));
            AndroidNDKHelper.CPPNativeCallHandler("this is not json");
            AndroidNDKHelper.CPPNativeCallHandler(envelope("purchase", "[\"com.vornhalt.grevoslots2.cp006\"]"));
            AndroidNDKHelper.CPPNativeCallHandler("null");
            AndroidNDKHelper.CPPNativeCallHandler(envelope("recvUUID", "{\"uuid\": \"" + uuid + "\"}"));
        }, "host");
        host.start();
        host.join();
        check(AndroidNDKHelper.received().isEmpty(), "nothing is handled before the main loop runs");
        check("<absent>".equals(onRender(() -> HostTestHooks.storedString("uuid"))),
            "nothing stored before the main loop runs");

        frames(1);
        List<String> savedChips = new ArrayList<>();
        boolean onRenderThread = true;
        for (AndroidNDKHelper.Received message : named("wsp_save_ud")) {
            savedChips.add(member(message.text, "ud-chips"));
            check("0".equals(member(message.text, "ud-exp")), "wsp_save_ud carries the experience");
            onRenderThread &= RENDER_THREAD.equals(message.thread);
        }
        check(savedChips.equals(Arrays.asList("3000", "6300")),
            "wsp_save_ud texts: the fresh install, then the chip pack " + savedChips);
        check(onRenderThread, "the envelopes came on the thread that runs the frame loop");
        check(AndroidNDKHelper.received().size() == 2, "the broken messages sent nothing");
        check("6300".equals(onRender(() -> HostTestHooks.storedString("chips"))), "the chip pack was credited");
        check("10".equals(onRender(() -> HostTestHooks.storedString("gems"))), "the gems stayed as they were");
        check(uuid.equals(onRender(() -> HostTestHooks.storedString("uuid"))), "the uuid was stored unchanged");
        check(AndroidNDKHelper.received().get(0).text.contains("\n"), "envelopes are indented text");
    }

    private static void framesGiveTheGameTheirTime() throws Exception {
        runOnRender(HostTestHooks::watchFrameTimes);
        forgetLog();
        boolean running = onRender(() -> EngineGlue.nativeDrawFrame(FRAME) & EngineGlue.nativeDrawFrame(5.0)
            & EngineGlue.nativeDrawFrame(-1.0) & EngineGlue.nativeDrawFrame(Double.NaN));
        check(running, "the game runs through stalled and broken frame times");
        float[] times = onRender(HostTestHooks::takeFrameTimes);
        check(Arrays.equals(times, new float[] {(float) FRAME, 0.1f, 0.0f, 0.0f}),
            "a frame counts its time, a stalled one at most 0.1 s, a broken one none " + Arrays.toString(times));
        check(HostTestHooks.takeLogLinesWith("counts as none").length == 2, "the broken frame times are logged");
    }

    // Offline the configuration request fails at once: the start-up scene hands over to the lobby's preloader
    // (unless it already has), which opens the lobby once it has read the lobby's pictures.
    private static void theFirstSceneMovesOnToTheLobby() throws Exception {
        List<String> shown = framesUntilShowing("LobbyGrevo");
        List<String> scenes = new ArrayList<>(shown);
        scenes.removeIf("transition"::equals);
        if (!scenes.isEmpty() && scenes.get(0).equals("LoadingCFG")) {
            scenes.remove(0);
        }
        check(scenes.equals(Arrays.asList("LoadingGrevo", "LobbyGrevo")),
            "the lobby's preloader, then the lobby " + shown);
    }

    private static void touchesAndTheBackKeyReachTheGame() throws Exception {
        runOnRender(() -> {
            HostTestHooks.watchInput();
            HostTestHooks.placeProbe(200.0f, 500.0f);
        });
        frames(1);
        // The button sits in the upper left: y down on the surface, y up in the design area.
        float[] probe = pixelOf(200.0f, 500.0f);
        float[] mirrored = {probe[0], HEIGHT - probe[1]};
        check(pixelAt(probe) == RED, "the frame drew the button at its place");
        check(pixelAt(mirrored) == BLACK, "nothing was drawn at the mirrored place");

        tap(5, probe);
        check(HostTestHooks.probeActivations() == 1, "a tap on the button activates it");
        check(inputSeen().equals(Arrays.asList("began 5 200,500", "ended 5 200,500")),
            "the tap reached the game with its id at the design point");
        tap(6, mirrored);
        check(HostTestHooks.probeActivations() == 1, "a tap at the mirrored place misses the button");
        check(inputSeen().equals(Arrays.asList("began 6 200,140", "ended 6 200,140")),
            "the mirrored tap reached the game at its own design point");

        float[] first = pixelOf(400.0f, 300.0f);
        float[] second = pixelOf(600.0f, 200.0f);
        float[] firstMoved = pixelOf(410.0f, 310.0f);
        float[] secondMoved = pixelOf(610.0f, 210.0f);
        runOnRender(() -> {
            EngineGlue.nativeTouchBegan(1, first[0], first[1]);
            EngineGlue.nativeTouchBegan(2, second[0], second[1]);
            EngineGlue.nativeTouchesMoved(new int[] {1, 2}, new float[] {firstMoved[0], secondMoved[0]},
                new float[] {firstMoved[1], secondMoved[1]});
            EngineGlue.nativeTouchesCancelled(new int[] {1, 2}, new float[] {firstMoved[0], secondMoved[0]},
                new float[] {firstMoved[1], secondMoved[1]});
        });
        frames(1);
        check(inputSeen().equals(Arrays.asList("began 1 400,300", "began 2 600,200", "moved 1 410,310",
            "moved 2 610,210", "cancelled 1 410,310", "cancelled 2 610,210")),
            "two fingers moved and were cancelled together");

        forgetLog();
        runOnRender(() -> {
            EngineGlue.nativeTouchesMoved(new int[] {42}, new float[] {1.0f}, new float[] {1.0f});
            EngineGlue.nativeTouchEnded(43, 1.0f, 1.0f);
            EngineGlue.nativeTouchesCancelled(new int[] {1}, new float[] {1.0f}, new float[] {1.0f});
            EngineGlue.nativeTouchesMoved(new int[] {1, 2}, new float[] {1.0f}, new float[] {1.0f, 2.0f});
            EngineGlue.nativeTouchesCancelled(null, null, null);
        });
        frames(1);
        List<String> lines = Arrays.asList(HostTestHooks.takeLogLinesWith("EngineGlue"));
        check(inputSeen().isEmpty(), "touches with unknown ids and broken lists reach nothing");
        check(lines.stream().anyMatch(line -> line.contains("touch 42 moved but never began"))
                && lines.stream().anyMatch(line -> line.contains("touch 43 ended but never began"))
                && lines.stream().anyMatch(line -> line.contains("touch 1 cancelled but never began")),
            "each unknown id is logged " + lines);
        check(lines.stream().anyMatch(line -> line.contains("with 2 ids but 1 x and 2 y"))
                && lines.stream().anyMatch(line -> line.contains("without its ids or points")),
            "lists that do not fit are logged");

        runOnRender(() -> EngineGlue.nativeSurfaceChanged(WIDTH / 2, HEIGHT / 2));
        float[] halved = pixelOf(200.0f, 500.0f);
        check(halved[0] == probe[0] / 2 && halved[1] == probe[1] / 2, "the changed surface scales the design area");
        tap(7, halved);
        check(HostTestHooks.probeActivations() == 2, "the button is hit at its place on the changed surface");
        runOnRender(() -> EngineGlue.nativeSurfaceChanged(WIDTH, HEIGHT));
        inputSeen();

        runOnRender(EngineGlue::nativeBackKey);
        frames(1);
        check(inputSeen().equals(Arrays.asList("key back")), "the back key reached the game");
    }

    private static void aLostContextIsMadeAnew() throws Exception {
        float[] probe = pixelOf(200.0f, 500.0f);
        runOnRender(() -> {
            HostTestHooks.loseGLContext();
            HostTestHooks.makeGLContextCurrent(WIDTH, HEIGHT);
        });
        check(onRender(() -> EngineGlue.nativeSurfaceCreated(WIDTH, HEIGHT)), "the surface was created again");
        check(frames(2), "the frames run on");
        check(pixelAt(probe) == RED, "the new context shows the frame with GL objects made anew");
        check(onRender(() -> HostTestHooks.storedInteger("rate_counter", -1)) == 1,
            "a new surface does not launch the game again");
        tap(8, probe);
        check(HostTestHooks.probeActivations() == 3, "the button still answers");
        inputSeen();
    }

    private static void callsOffTheRenderThreadChangeNothing() throws Exception {
        float[] probe = pixelOf(200.0f, 500.0f);
        forgetLog();
        Thread ui = new Thread(() -> {
            EngineGlue.nativeDrawFrame(FRAME);
            EngineGlue.nativeTouchBegan(9, 1.0f, 1.0f);
            EngineGlue.nativeBackKey();
            EngineGlue.nativeSurfaceChanged(10, 10);
            EngineGlue.nativeEnd();
        }, "ui");
        ui.start();
        ui.join();
        List<String> lines = Arrays.asList(HostTestHooks.takeLogLinesWith("off the render thread"));
        check(lines.size() == 5, "each call from another Java thread is logged " + lines);

        check(HostTestHooks.callGlueFromUnattachedThread(), "the native thread was not attached to the runtime");
        lines = Arrays.asList(HostTestHooks.takeLogLinesWith("off the render thread"));
        check(lines.size() == 5, "each call from a thread the runtime never saw is logged " + lines);

        check(frames(1), "the game runs on");
        check(inputSeen().isEmpty(), "no touch or key came through");
        check(Arrays.equals(pixelOf(200.0f, 500.0f), probe), "the surface kept its size");
    }

    private static void pauseFlushesAndResumeComesBack() throws Exception {
        runOnRender(() -> HostTestHooks.storeWithoutFlush("glue_probe", "paused"));
        check(!HostTestHooks.savedFileHolds("glue_probe", "paused"), "the value is not on disk yet");
        runOnRender(EngineGlue::nativePause);
        check(HostTestHooks.savedFileHolds("glue_probe", "paused"), "pausing flushed the store");
        check(frames(1), "frames in the background leave the game running");
        check(AndroidNDKHelper.received().size() == 2, "going to the background sends nothing");

        HostTestHooks.enterForegroundOnNativeThread();
        List<AndroidNDKHelper.Received> adverts = named("showCBADs");
        check(adverts.size() == 1, "coming back asks for one advert");
        if (adverts.size() == 1) {
            check("Pause".equals(member(adverts.get(0).text, "cb")), "the advert is at the pause placement");
            check(!RENDER_THREAD.equals(adverts.get(0).thread), "a native thread reached the host once attached");
        }

        runOnRender(() -> {
            EngineGlue.nativePause();
            EngineGlue.nativeResume();
        });
        adverts = named("showCBADs");
        check(adverts.size() == 2 && RENDER_THREAD.equals(adverts.get(1).thread),
            "resuming through the glue asks for the advert on the render thread");
        check(frames(1), "the frames run after the resume");
    }

    // The probe's scene goes and leaves the lobby as it was; the card opens machine 1 through its loading scene,
    // and the spin button charges the bet in the frame of the tap.
    private static void theFirstCardOpensMachineOneWhoseSpinButtonSpins() throws Exception {
        runOnRender(HostTestHooks::removeProbe);
        check(endsWith(framesUntilShowing("LobbyGrevo"), "LobbyGrevo"), "the lobby came back from under the probe");
        inputSeen();

        tap(11, FIRST_CARD_BUTTON);
        check(inputSeen().equals(Arrays.asList("began 11 350,214", "ended 11 350,214")),
            "the tap reached the game at machine 1's card button");
        check(logged("tap game:1"), "the first card opened machine 1");
        List<String> shown = framesUntilShowing("Game1");
        List<String> scenes = new ArrayList<>(shown);
        scenes.removeIf("transition"::equals);
        check(scenes.equals(Arrays.asList("LobbyGrevo", "LoadingGame", "Game1")),
            "the lobby, machine 1's loading scene, then machine 1 " + shown);

        String chipsBefore = onRender(() -> HostTestHooks.storedString("chips"));
        int savesBefore = named("wsp_save_ud").size();
        tap(12, SPIN_BUTTON);
        String spinPoint = Math.round(LAYOUT_OFFSET_X + 867.5f) + ",93";
        check(inputSeen().equals(Arrays.asList("began 12 " + spinPoint, "ended 12 " + spinPoint)),
            "the tap reached the game at the spin button " + spinPoint);
        List<AndroidNDKHelper.Received> saves = named("wsp_save_ud");
        String chipsCharged = onRender(() -> HostTestHooks.storedString("chips"));
        check(Long.parseLong(chipsCharged) < Long.parseLong(chipsBefore),
            "the spin charged its bet: " + chipsBefore + " chips, then " + chipsCharged);
        check(saves.size() > savesBefore && chipsCharged.equals(member(saves.get(saves.size() - 1).text, "ud-chips")),
            "wsp_save_ud told the host of the charged balance");
        check(frames(60 * 6), "the spin plays out");
        // A new player's first spin shows a window that pays more than its bet.
        saves = named("wsp_save_ud");
        check(Long.parseLong(member(saves.get(saves.size() - 1).text, "ud-chips")) > Long.parseLong(chipsCharged),
            "the spin's win was credited and the host told of it");
    }

    private static void theBackKeyEndsTheGame() throws Exception {
        runOnRender(() -> HostTestHooks.storeWithoutFlush("glue_probe", "ended"));
        forgetLog();
        runOnRender(EngineGlue::nativeBackKey);
        check(named("aws_shutdown").isEmpty(), "the back key waits for the next frame");
        check(frames(1), "the frame that handles the back key still runs");
        List<AndroidNDKHelper.Received> shutdowns = named("aws_shutdown");
        check(shutdowns.size() == 1 && RENDER_THREAD.equals(shutdowns.get(0).thread),
            "the back key told the host on the render thread that the game shuts down");
        check(!frames(1), "the frame after it says the game has ended");
        check(logged("the game has ended"), "the game's own end is logged");
        check(HostTestHooks.savedFileHolds("glue_probe", "ended"), "the end flushed the store");
    }

    private static void theEndEndsTheEngineOnce() throws Exception {
        // The host ends the app after the game ended by itself: the end it was waiting for.
        forgetLog();
        runOnRender(EngineGlue::nativeEnd);
        check(HostTestHooks.takeLogLinesWith("EngineGlue").length == 0, "the host's end after the game's is quiet");

        forgetLog();
        check(!frames(1), "a frame after the end says the game has ended");
        check(logged("frame after the end"), "a frame after the end is logged");
        runOnRender(EngineGlue::nativeEnd);
        check(logged("end after the end"), "a second end is logged");
        runOnRender(() -> EngineGlue.nativeTouchBegan(1, 1.0f, 1.0f));
        check(logged("touch began after the end"), "a touch after the end is logged");
        check(!onRender(() -> EngineGlue.nativeSurfaceCreated(WIDTH, HEIGHT)), "no surface after the end");
        check(logged("surface created after the end"), "a surface after the end is logged");
    }
}
