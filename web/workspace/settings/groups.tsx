// The page's six groups and what each shows, in order: the page's own
// sections, and the slots other features fill.
import type { ComponentType } from 'react';
import { AiModule } from './ai/AiModule';
import { AppearanceNote, LanguageSection } from './appearance/LanguageSection';
import { BackupSection } from './backup/BackupSection';
import { BubbleMenuSection, EditorFontSection, UiFontSizeSection } from './appearance/FontSections';
import { ShortcutsSection } from './appearance/ShortcutsSection';
import { WritingSection } from './appearance/WritingSection';
import { Accessibility } from './misc/Accessibility';
import { CanvasLines } from './misc/CanvasLines';
import { GoalsReminders } from './misc/GoalsReminders';
import { Security } from './misc/Security';
import type { SettingsSlotId } from './slots';
import { ThemesPage } from './themes/ThemesPage';

export const GROUP_IDS = ['account', 'ai', 'appearance', 'misc', 'backup', 'about'] as const;
export type GroupId = (typeof GROUP_IDS)[number];

export const GROUP_LABEL_KEYS: Readonly<Record<GroupId, string>> = {
  account: 'settings.groupAccount',
  ai: 'settings.groupAISettings',
  appearance: 'settings.groupAppearance',
  misc: 'settings.groupMisc',
  backup: 'settings.groupBackup',
  about: 'settings.groupAbout',
};

export interface SectionContext {
  phone: boolean;
  /** Bumped by "Reset to defaults", so the font sections read the document again. */
  resetCount: number;
  onReset(): void;
}

export type Section =
  | { kind: 'slot'; id: SettingsSlotId }
  | { kind: 'own'; id: string; render: ComponentType<SectionContext>; desktopOnly?: boolean };

const own = (id: string, render: ComponentType<SectionContext>, desktopOnly = false): Section => ({ kind: 'own', id, render, desktopOnly });
const slot = (id: SettingsSlotId): Section => ({ kind: 'slot', id });

export const GROUP_SECTIONS: Readonly<Record<GroupId, readonly Section[]>> = {
  account: [slot('account'), slot('teams')],
  ai: [own('ai', AiModule)],
  appearance: [
    own('themes', ThemesPage),
    own('language', ({ onReset }) => <LanguageSection onReset={onReset} />),
    own('appearance', AppearanceNote),
    own('ui-font-size', ({ resetCount }) => <UiFontSizeSection key={resetCount} />),
    own('editor-font', ({ resetCount }) => <EditorFontSection key={resetCount} />),
    own('bubble-menu', BubbleMenuSection),
    own('shortcuts', ShortcutsSection, true),
    own('writing', WritingSection),
  ],
  misc: [slot('comment-categories'), own('goals', GoalsReminders), own('accessibility', ({ phone }) => <Accessibility phone={phone} />), own('security', Security), own('canvas', CanvasLines)],
  backup: [slot('data'), own('diagnostics-backup', BackupSection), slot('privacy')],
  about: [slot('about')],
};
