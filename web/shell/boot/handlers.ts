// How the bootstrap's progress and loaded values reach the store, the
// document and the localisation context of the main window.
import logger from '../../platform/logger';
import { useAppStore } from '../store';
import type { BootstrapHandlers, SessionUser } from './runBootstrap';

export interface FrameBootstrapHooks {
  setLocale(locale: string): void;
  /** Keeps the failure text for the bootstrap screen. */
  keepError(message: string): void;
  /** Tells the writer that their records could not be loaded. */
  reportLoadFailure(step: string, message: string): void;
}

const root = () => document.documentElement;

export function makeBootstrapHandlers(hooks: FrameBootstrapHooks): BootstrapHandlers {
  const store = () => useAppStore.getState();
  return {
    onStep: (step) => {
      store().ui.setBootstrapStep(step);
      if (step === 'ready') store().ui.setBootstrapState('ready');
    },
    onTiming: (step, ms) => store().ui.recordBootstrapTiming(step, ms),
    onError: (message) => {
      logger.error(`Bootstrap failed: ${message}`, 'Bootstrap');
      hooks.keepError(message);
      store().ui.setBootstrapState('error');
    },
    onLoadFailure: (step, message) => hooks.reportLoadFailure(step, message),
    applyLocale: (locale) => hooks.setLocale(locale),
    applyTheme: (themeId) => store().ui.setTheme(themeId),
    applyDailyGoal: (goal) => store().ui.setDailyGoal(goal),
    applyFontFamily: (family) => {
      if (family) root().style.setProperty('--editor-font-family', family);
      else root().style.removeProperty('--editor-font-family');
    },
    applyFontSize: (size) => root().style.setProperty('--editor-font-size', size ? `${size}px` : ''),
    applyUiFontSize: (size) => {
      if (size !== 0 && size !== 16) root().style.fontSize = `${size}px`;
    },
    applyProvider: (provider) => store().ai.setProvider(provider),
    applyModel: (model) => store().ai.setModel(model),
    applyApiKey: (key) => store().ai.setApiKey(key),
    applyApiKeys: (keys) => store().ai.setApiKeys(keys),
    applyOllamaUrl: (url) => store().ai.setOllamaUrl(url),
    applyOllamaAutostart: (flag) => store().ai.setOllamaAutostart(flag),
    applyPrompt: (prompt) => store().ai.setPrompt(prompt),
    applyWritingStyle: (style) => store().ai.setWritingStyle(style),
    applyAiPersona: (persona) => store().ai.setAiPersona(persona),
    applyGuardrails: (avoidAdverbs, showDontTell, oxfordComma) => {
      const ai = store().ai;
      ai.setGuardrail('guardrailAvoidAdverbs', avoidAdverbs);
      ai.setGuardrail('guardrailShowDontTell', showDontTell);
      ai.setGuardrail('guardrailOxfordComma', oxfordComma);
    },
    applyAuthSession: (user: SessionUser) => {
      store().auth.setAuthUser(user as never);
      store().auth.setAuthStatus('authenticated');
    },
    applyProjects: (projects) => store().projects.setProjects(projects),
    applyActiveProject: (id) => store().projects.setActiveProject(id),
    applyActiveScene: (id) => store().projects.setActiveScene(id),
    applyChapters: (chapters) => store().projects.setChapters(chapters),
    applyScenes: (scenes) => store().projects.setScenes(scenes),
  };
}
