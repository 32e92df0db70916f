// A collapsible block of the page: a header button (▾ open, ▸ closed) over its content.
import { useId, useState, type ReactNode } from 'react';

export interface SettingsBlockProps {
  title: ReactNode;
  description?: ReactNode;
  defaultOpen?: boolean;
  className?: string;
  children?: ReactNode;
}

export function SettingsBlock({ title, description, defaultOpen = true, className, children }: SettingsBlockProps) {
  const [open, setOpen] = useState(defaultOpen);
  const bodyId = useId();
  return (
    <section className={`settings-block${open ? ' is-open' : ''}${className ? ` ${className}` : ''}`}>
      <button type="button" className="settings-block__head" aria-expanded={open} aria-controls={bodyId} onClick={() => setOpen((o) => !o)}>
        <span className="settings-block__chevron" aria-hidden="true">
          {open ? '▾' : '▸'}
        </span>
        <span className="settings-block__title">{title}</span>
      </button>
      {description ? <p className="settings-block__desc muted">{description}</p> : null}
      {open ? (
        <div id={bodyId} className="settings-block__body">
          {children}
        </div>
      ) : null}
    </section>
  );
}

/** One labelled row: the label and its hint on one side, the control on the other. */
export function SettingRow({ label, hint, children, htmlFor }: { label: ReactNode; hint?: ReactNode; children?: ReactNode; htmlFor?: string }) {
  return (
    <div className="setting-row">
      <div className="setting-row__text">
        {htmlFor ? (
          <label className="setting-row__label" htmlFor={htmlFor}>
            {label}
          </label>
        ) : (
          <span className="setting-row__label">{label}</span>
        )}
        {hint ? <span className="setting-row__hint muted">{hint}</span> : null}
      </div>
      <div className="setting-row__control">{children}</div>
    </div>
  );
}
