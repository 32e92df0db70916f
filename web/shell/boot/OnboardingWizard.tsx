// The first-run dialog: the interface language, then a first project.
import { useRef, useState } from 'react';
import { trapFocus } from '../frame/focusTrap';

export const WIZARD_LANGUAGES: readonly { id: string; native: string; english: string }[] = [
  { id: 'en', native: 'English', english: 'English' },
  { id: 'ua', native: 'Українська', english: 'Ukrainian' },
  { id: 'zh', native: '中文', english: 'Chinese' },
  { id: 'ar', native: 'العربية', english: 'Arabic' },
  { id: 'ru', native: 'Русский', english: 'Russian' },
];

export interface OnboardingWizardProps {
  initialLocale: string;
  /** Saves the chosen language and switches the interface to it. */
  onLocaleChosen(locale: string): void;
  onComplete(locale: string): void;
  onCreateProject(): void;
}

export function OnboardingWizard({ initialLocale, onLocaleChosen, onComplete, onCreateProject }: OnboardingWizardProps) {
  const [step, setStep] = useState<1 | 2>(1);
  const [locale, setLocale] = useState(WIZARD_LANGUAGES.some((l) => l.id === initialLocale) ? initialLocale : 'en');
  const dialogRef = useRef<HTMLDivElement>(null);
  return (
    <div className="qs-wizard-backdrop">
      <div
        ref={dialogRef}
        className="qs-wizard"
        role="dialog"
        aria-modal="true"
        aria-label="Welcome to Quillstead"
        onKeyDown={(e) => e.key === 'Tab' && trapFocus(e, dialogRef.current)}
      >
        <div className="qs-wizard__dots" aria-hidden="true">
          <span className={`qs-wizard__dot${step === 1 ? ' active' : ''}`} />
          <span className={`qs-wizard__dot${step === 2 ? ' active' : ''}`} />
        </div>
        {step === 1 ? (
          <>
            <h2 className="qs-wizard__title">Welcome to Quillstead</h2>
            <p className="qs-wizard__text">Choose your language</p>
            <select className="qs-wizard__select" aria-label="Language" value={locale} onChange={(e) => setLocale(e.target.value)}>
              {WIZARD_LANGUAGES.map((l) => (
                <option key={l.id} value={l.id}>
                  {`${l.native} — ${l.english}`}
                </option>
              ))}
            </select>
            <button
              type="button"
              className="qs-btn qs-btn--primary qs-btn--md"
              onClick={() => {
                onLocaleChosen(locale);
                setStep(2);
              }}
            >
              Continue
            </button>
          </>
        ) : (
          <>
            <h2 className="qs-wizard__title">Start your story</h2>
            <p className="qs-wizard__text">Create a new project or import an existing manuscript to get started.</p>
            <button
              type="button"
              className="qs-btn qs-btn--primary qs-btn--lg qs-wizard__wide"
              onClick={() => {
                onCreateProject();
                onComplete(locale);
              }}
            >
              Create a new novel
            </button>
            <button type="button" className="qs-btn qs-btn--ghost qs-btn--md" onClick={() => onComplete(locale)}>
              Skip for now
            </button>
          </>
        )}
      </div>
    </div>
  );
}
